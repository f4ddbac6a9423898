#pragma once
// The world update object: what must happen every frame whatever the scene (fades, tips,
// the interaction outline, the time scale, the play timers, the player's tick), plus the
// story event queue and the de-overlap pass as step routines. Made once at start-up and
// kept across scene loads.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/resources/Templates.h"

class GameEvent;

class GlobalUpdateCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(GlobalUpdateCtrl)

    // Real seconds since "Continue" or "New Game" was last pressed on the start screen.
    static float m_timeSinceStart;

    // Runs one story event: GameEvent::ExecuteEvent. While it is empty, events stay queued.
    static std::function<void(GameEvent&)> m_executeEvent;

    // What the de-overlap pass needs of one kind of unit (monsters, summons); filled by the
    // subsystems that own those lists. An empty `count` means the kind is not there yet.
    struct OverlapUnits {
        std::function<size_t()> count;
        std::function<bool(size_t)> isDying;      // monsters only
        std::function<int(size_t)> priority;      // avoidance priority; monsters only
        std::function<float(size_t)> radius;
        std::function<engine::Vector3(size_t)> position;
        std::function<void(size_t, engine::Vector3)> setPosition;
    };
    static OverlapUnits m_monsterUnits;
    static OverlapUnits m_summonUnits;

    // 0 while a screen is open over a root screen in a field or stronghold in single-player
    // play and no story event keeps time going; 1 otherwise.
    static float ComputeTimeScale();
    // Pushes every other unit that overlaps unit `a` 0.1 away from it (one step of the pass).
    static void PushApart(const OverlapUnits& units, size_t a, bool checkDyingAndPriority);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);

private:
    engine::Routine UpdateEventQueue();
    engine::Routine UpdateMonsterInterval();
};
