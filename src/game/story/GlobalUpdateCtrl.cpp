/*
 * Does the per-frame upkeep in Update and runs two endless routines beside it, both launched by
 * Start. One takes at most one queued story event per frame; the other nudges overlapping units
 * apart, handling one unit per frame. Units are reached only through the OverlapUnits callbacks,
 * whose lists can change between frames, so indices are compared with the current count again
 * after each wait.
 */
#include "game/story/GlobalUpdateCtrl.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Effects.h"
#include "engine/resources/Templates.h"
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/player/Player.h"
#include "game/story/GameEvent.h"

using engine::NextFrame;

float GlobalUpdateCtrl::m_timeSinceStart = 0;
// The default runs the event itself; replacing it redirects the queue's events, and emptying it
// holds them in the queue.
std::function<void(GameEvent&)> GlobalUpdateCtrl::m_executeEvent = [](GameEvent& e) { e.ExecuteEvent(); };
GlobalUpdateCtrl::OverlapUnits GlobalUpdateCtrl::m_monsterUnits;
GlobalUpdateCtrl::OverlapUnits GlobalUpdateCtrl::m_summonUnits;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GlobalUpdateCtrl::m_executeEvent, GlobalUpdateCtrl::m_timeSinceStart,
                                                 GlobalUpdateCtrl::m_monsterUnits, GlobalUpdateCtrl::m_summonUnits);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("GlobalUpdateCtrl", [] { return std::make_unique<GlobalUpdateCtrl>(); });
    engine::Templates::RegisterBuilder("GlobalUpdate", &GlobalUpdateCtrl::Create);
    return true;
}();

// A kind whose callbacks are not filled in yet counts as zero units, so the loops simply skip it.
size_t Count(const GlobalUpdateCtrl::OverlapUnits& u) { return u.count ? u.count() : 0; }
}  // namespace

engine::Object* GlobalUpdateCtrl::Create(engine::Transform* parent) {
    engine::Object* o = engine::Object::Create("GlobalUpdate", parent);
    o->AddComponent<GlobalUpdateCtrl>();
    return o;
}

void GlobalUpdateCtrl::Start() {
    GlobalCtrl::m_globalUpdate = this;
    StartRoutine(UpdateEventQueue());
    StartRoutine(UpdateMonsterInterval());
}

void GlobalUpdateCtrl::OnDestroy() {
    // Clears the pointer only while it still names this object, so the late destruction of an
    // older one does not wipe out its successor.
    if (GlobalCtrl::m_globalUpdate == this) GlobalCtrl::m_globalUpdate = nullptr;
}

float GlobalUpdateCtrl::ComputeTimeScale() {
    const auto& place = Player::m_curPlace;
    // All conditions must hold to pause. With an open screen in a City, or with no current place,
    // the scale stays 1.
    bool paused = !GlobalCtrl::m_forceTimeGoing && !NetworkPlayer::m_isMultiPlayer && GlobalCtrl::m_isInUI && place &&
                  place->m_type != PlaceType::City;
    return paused ? 0.0f : 1.0f;
}

void GlobalUpdateCtrl::Update() {
    GlobalCtrl::UpdateAllCanvasGroup();
    GlobalCtrl::UpdateCenterTips();
    if (engine::Outline* target = GlobalCtrl::m_tmpHighlighter.Get()) target->Highlight(engine::Color(0, 1, 1, 1));
    engine::Time::timeScale = ComputeTimeScale();
    // The timers use unscaled time, so they keep counting while the scale is 0.
    m_timeSinceStart += engine::Time::unscaledDeltaTime;
    Player::m_costTime += engine::Time::unscaledDeltaTime;
    // The player's tick stops whenever a screen is open, even where the time scale stays 1.
    if (!GlobalCtrl::m_isInUI) Player::Update();
}

engine::Routine GlobalUpdateCtrl::UpdateEventQueue() {
    for (;;) {
        if (m_executeEvent && !GameEvent::m_queueEvent.empty() && !GameEvent::m_isExecuting) {
            // The copied pointer keeps the event alive after it leaves the queue. Popping before
            // execution means a failing event is not tried again. While m_isExecuting is set, the
            // next event waits.
            std::shared_ptr<GameEvent> event = GameEvent::m_queueEvent.front();
            GameEvent::m_queueEvent.pop_front();
            try {
                if (event) m_executeEvent(*event);
            } catch (const std::exception& e) {
                // A failed event must not hold the queue.
                GameEvent::m_isExecuting = false;
                // Only a non-null event is executed, so an exception can come only from a real
                // event and its id can be read here.
                GlobalCtrl::ShowCenterTips("<" + event->m_id + ">事件执行异常:" + e.what(), 2, false);
            } catch (...) {
                GameEvent::m_isExecuting = false;
                GlobalCtrl::ShowCenterTips("<" + event->m_id + ">事件执行异常:unknown error", 2, false);
            }
        }
        co_await NextFrame{};
    }
}

void GlobalUpdateCtrl::PushApart(const OverlapUnits& u, size_t a, bool checkDyingAndPriority) {
    size_t n = Count(u);
    // Without a position, a setter or a radius there is nothing to push, and an index past the end
    // is ignored.
    if (a >= n || !u.position || !u.setPosition || !u.radius) return;
    engine::Vector3 pa = u.position(a);
    float ra = u.radius(a);
    // The count is read again for each unit in case setting a position shortens the list; units
    // added meanwhile wait for a later pass.
    for (size_t b = 0; b < n && b < Count(u); ++b) {
        if (b == a) continue;
        if (checkDyingAndPriority) {
            if (u.isDying && u.isDying(b)) continue;
            // Only monsters of equal avoidance priority push each other.
            if (u.priority && u.priority(a) != u.priority(b)) continue;
        }
        engine::Vector3 pb = u.position(b);
        engine::Vector3 d = pb - pa;
        float dist = d.Magnitude();
        // The extra 0.1 leaves a small gap: two units of radius 0.5 are pushed while they are
        // closer than 1.1.
        if (dist >= ra + u.radius(b) + 0.1f) continue;
        if (dist <= 1e-5f) continue;  // on top of each other: no direction to push in
        // The factor turns d into a step of length 0.1. At distance 0.8 the other unit ends up at
        // 0.9, and later passes widen the gap further; unit a stays put.
        u.setPosition(b, pb + d * (0.1f / dist));
    }
}

engine::Routine GlobalUpdateCtrl::UpdateMonsterInterval() {
    co_await NextFrame{};  // nothing in the first frame
    for (;;) {
        // In multiplayer only the master moves units; the others keep polling in case that role
        // changes.
        if (!NetworkPlayer::IsMasterOrSingle()) {
            co_await NextFrame{};
            continue;
        }
        // The list may change while the pass waits; the index is checked against it each time.
        for (size_t i = 0; i < Count(m_monsterUnits); ++i) {
            // A dying monster is passed over without using up a frame.
            if (m_monsterUnits.isDying && m_monsterUnits.isDying(i)) continue;
            PushApart(m_monsterUnits, i, true);
            co_await NextFrame{};
        }
        // Summons are spread only in single-player play.
        if (NetworkPlayer::m_isMultiPlayer) {
            co_await NextFrame{};
            continue;
        }
        for (size_t i = 0; i < Count(m_summonUnits); ++i) {
            PushApart(m_summonUnits, i, false);
            co_await NextFrame{};
        }
        // Guarantees a wait in each round, since with both lists empty the loop would otherwise
        // never yield. Ten living monsters and three summons make a round of 14 frames.
        co_await NextFrame{};
    }
}
