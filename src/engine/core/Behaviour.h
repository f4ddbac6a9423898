#pragma once
// Behaviours receive the engine's callbacks. Override only what you use.
//   Awake      once, when the object is first active (at creation for an active object)
//   OnEnable   on every activation (object active in hierarchy and behaviour enabled)
//   Start      once, before the first Update; deferred while inactive
//   Update, FixedUpdate (50 Hz on scaled time), LateUpdate
//   OnDisable  on deactivation; OnDestroy on destruction
// An exception leaving a callback is logged with the object's name; the frame goes on.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    // Starts a step routine owned by this behaviour; its first step runs at once.
    // Refused (with a log line) when the behaviour is not active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // The player asked the application to end (App::RequestQuit): the last callback of
    // the last frame, for saving what must not be lost.
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    // The class name the behaviour was registered under (templates attach by it).
    virtual const char* ClassName() const { return "Behaviour"; }

private:
    // Update, FixedUpdate (50 Hz on scaled time), LateUpdate: override what you use. They are
    // private here so that nothing calls these empty ones but the world's passes: one that
    // reaches them has met a class without the callback and drops the behaviour from it.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();

    friend class World;
    friend class Object;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_inList = false;  // in the world's enabled list
    bool m_destroyedCalled = false;
    uint8_t m_noPass = 0;          // the passes whose callback the class lacks (bits of World::Pass)
    uint32_t m_listIndex = 0;      // its place in the enabled list
    uint32_t m_passIndex[3] = {};  // and in each pass's list
};

// Behaviours are the only behaviour components, so the flag set when one is attached is enough.
inline Behaviour* Component::asBehaviour() const {
    return m_isBehaviour ? static_cast<Behaviour*>(const_cast<Component*>(this)) : nullptr;
}

}  // namespace engine
