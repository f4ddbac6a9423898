#pragma once
// Animators: a state table per object, driven by integer parameters ("AnimState"), with
// clips that call named methods of the object's behaviours at clip times (AnimEvents.h).
//
// Animators advance once per frame after Update (the Animate phase) on scaled time, so
// they stand still, and fire no events, at time scale 0. Each event fires once per pass
// of its clip over its time: once per loop for looping clips.
//
// States change
//   - when a parameter takes a new value: the first transition from the current state
//     for that value, else the first from any state (a state's "animState" is such a
//     transition to it); a state is not re-entered this way;
//   - when a state with "next" reaches its exit time (normalized, default 1);
//   - by Play and CrossFade.
// A new state is current at once, from its start, and only its clip fires events; the
// cross-fade is a blend of the old pose into the new one for drawing (fadeWeight).
// Disabling the animator (or deactivating its object) resets its parameters and state,
// unless keepStateOnDisable.
//
// Template data, "components": {"animator": {
//   "default": "Idle", "fade": 0.1, "parameters": {"AnimState": 0},
//   "states": [{"name": "Attack", "clip": "Attack", "length": 1.0, "loop": false,
//               "speed": 1, "animState": 4, "next": "Idle", "exitTime": 1, "fade": 0.1,
//               "events": [{"time": 0.4, "function": "ExecuteAttack", "int": 0}]}],
//   "transitions": [{"from": "Run", "to": "Idle", "animState": 0, "fade": 0.2},
//                   {"from": "Any", "to": "Hurt", "parameter": "Hit", "value": 1}]}}
// ("clip" defaults to the state's name; "fade" values are seconds.)
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/resources/Json.h"
#include "engine/resources/Templates.h"

namespace engine {

struct AnimEventDef {
    float time = 0;  // seconds of clip time
    std::string function;
    int intParameter = 0;
};

struct AnimStateDef {
    std::string name;
    int hash = 0;
    std::string clip;
    float length = 1;  // seconds at speed 1
    bool loop = true;
    float speed = 1;
    std::vector<AnimEventDef> events;  // by time
    int next = -1;                     // state index, -1: none
    float exitTime = 1;                // normalized
    float nextFade = -1;               // seconds; -1: the controller's default
};

struct AnimTransitionDef {
    int from = -1;  // state index; -1: any state
    int to = 0;
    std::string parameter = "AnimState";
    int value = 0;
    float fade = -1;  // seconds; -1: the controller's default
};

class AnimatorController {
public:
    std::vector<AnimStateDef> states;
    std::vector<AnimTransitionDef> transitions;
    std::vector<std::pair<std::string, int>> parameters;  // defaults
    int defaultState = 0;
    float defaultFade = 0.1f;

    int FindState(std::string_view name) const;
    int FindStateByHash(int hash) const;
    // Parses template data; null and `error` when it is not usable.
    static std::shared_ptr<const AnimatorController> Parse(JsonValue data, std::string& error);
};

class Animator final : public Behaviour {
public:
    ZARN_BEHAVIOUR(Animator)
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* controller() const { return m_controller.get(); }

    float speed = 1;  // playback speed of every state
    bool keepStateOnDisable = false;

    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;  // 0 for an unknown parameter

    static int StringToHash(std::string_view name);
    bool HasState(std::string_view name) const;
    bool HasState(int layer, int hash) const;  // layer 0 only

    const std::string& currentStateName() const;
    int currentStateHash() const;
    bool IsName(std::string_view name) const { return currentStateName() == name; }
    const std::string& clipName() const;
    float clipLength() const;
    bool clipLoops() const;
    // Seconds of clip time in the current state (not wrapped) and that over the clip
    // length: 2.5 is half-way through the third loop.
    float stateTime() const { return m_time; }
    float normalizedTime() const;

    void Play(std::string_view state, float normalizedTime = 0);
    // Cross-fades over a part of the current state's length.
    void CrossFade(std::string_view state, float normalizedDuration);
    void CrossFadeInFixedTime(std::string_view state, float seconds);
    bool isInTransition() const { return m_previous >= 0 && m_fadeTime < m_fadeDuration; }
    // Weight of the current state's pose, 0..1 (1 outside a cross-fade).
    float fadeWeight() const;
    const std::string& previousStateName() const;
    float previousStateTime() const { return m_previousTime; }

    // Network seam: called when a parameter is set here with a new value; the remote copy
    // applies it with ApplyRemoteInteger (which does not call back).
    std::function<void(Animator&, const std::string& name, int value)> onIntegerChanged;
    void ApplyRemoteInteger(const std::string& name, int value);

    // One step of this animator (UpdateAll calls it for every active one).
    void Advance(float dt);
    static void UpdateAll(float dt);
    static void Install();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Reset();
    void Enter(int state, float fadeSeconds, float normalizedStart = 0);
    void SetParam(const std::string& name, int value, bool notify);
    int* Param(const std::string& name);

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<std::pair<std::string, int>> m_params;
    int m_state = -1;
    float m_time = 0;
    int m_previous = -1;
    float m_previousTime = 0;
    float m_fadeTime = 0, m_fadeDuration = 0;
    unsigned m_serial = 0;  // counts state entries
    bool m_listed = false;
    bool m_initialised = false;
    size_t m_slot = 0;
};

}  // namespace engine
