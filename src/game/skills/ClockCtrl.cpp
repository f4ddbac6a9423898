/*
 * Counts a marker down on its owner's machine, then puts the local hero back at the marker with
 * the HP stored in it. Alone, GenOne reuses the object kept in m_clockCtrl, which is switched off
 * between casts; in a room each cast makes a new network object. When time runs out Update calls
 * ExecuteTime and then EndLife, while copies only show the bar from the streamed times.
 */
#include "game/skills/ClockCtrl.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"

using engine::Vector3;

engine::Weak<ClockCtrl> ClockCtrl::m_clockCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(ClockCtrl::m_clockCtrl);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(ClockCtrl);

namespace {
constexpr engine::Color kBar{0.4f, 0.6f, 1, 1};

engine::Object* Build(engine::Transform* parent) {
    engine::Object* o = engine::Object::Create("TimeController", parent);
    auto* dial = o->AddComponent<engine::Decal>();
    dial->color = {0.35f, 0.6f, 1, 0.8f};
    dial->shape = engine::EffectShape::Ring;
    dial->size = 0.9f;
    engine::Object* hand = engine::Object::Create("Hand", &o->transform());
    auto* mesh = hand->AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Cylinder),
                                                        engine::Color{0.55f, 0.75f, 1, 1});
    mesh->localScale = {0.12f, 0.6f, 0.12f};
    mesh->localOffset = {0, 0.6f, 0};
    o->AddComponent<ClockCtrl>();
    return o;
}
const bool kRegistered = [] {
    SkillObjectCtrl::RegisterBody("Effect/TimeController", "TimeController", &Build);
    return true;
}();
}  // namespace

ClockCtrl* ClockCtrl::GenOne(float duration, float hp, Vector3 pos) {
    ClockCtrl* clock = nullptr;
    if (NetworkPlayer::m_isMultiPlayer) {
        engine::Object* obj = Make("Effect/TimeController", "TimeController");
        clock = obj ? obj->GetComponent<ClockCtrl>() : nullptr;
    } else {
        // The handle is weak: if the marker has been destroyed it gives null, and a new one is
        // made and remembered.
        clock = m_clockCtrl.Get();
        if (!clock) {
            engine::Object* obj = Make("Effect/TimeController", "TimeController");
            clock = obj ? obj->GetComponent<ClockCtrl>() : nullptr;
            m_clockCtrl.Reset(clock);
        }
        if (clock) {
            // A marker that ran out was switched off by Recycle; one still running is simply left
            // on.
            clock->object()->SetActive(true);
            auto& list = GlobalCtrl::m_listCommonEffect;
            // EndLife takes the marker off this list, but a new cast during the countdown finds it
            // still there. The search keeps it from being listed twice.
            if (std::find(list.begin(), list.end(), static_cast<CommonEffect*>(clock)) == list.end())
                list.push_back(clock);
        }
    }
    if (!clock) return nullptr;
    // Recycle does nothing while this is set, so a cast has to start with it clear.
    clock->m_destroying = false;
    clock->m_transform->SetPosition(GlobalCtrl::GetNavMeshPoint(pos, 10) + Vector3{0, 0.1f, 0});
    // Both get the same value so the bar starts full, whatever the last cast had left.
    clock->m_leftTime = clock->m_duration = duration;
    clock->m_curHP = hp;
    clock->TakeBar(kBar);
    return clock;
}

void ClockCtrl::OnEnable() {
    if (IsOwner()) return;
    // A copy shows a full bar until the owner's first state.
    m_leftTime = m_duration = 10;
    TakeBar(kBar);
}

void ClockCtrl::OnNetworkCreated(engine::net::NetObject& net, bool own) {
    if (!own) OnEnable();
    // The duration travels with the time left because a copy needs both for its bar: 3 s left of 4
    // gives 0.75.
    BindCountdownStream(net, &m_leftTime, &m_duration);
}

void ClockCtrl::Update() {
    // A duration of zero shows an empty bar instead of dividing by it.
    UpdateBar(m_duration > 0 ? m_leftTime / m_duration : 0);
    if (!IsOwner()) return;
    m_leftTime -= engine::Time::deltaTime;
    if (m_leftTime > 0) return;
    // Runs before EndLife, while the marker still stands at the place the hero returns to.
    ExecuteTime();
    EndLife();
}

// A dying or absent hero is left alone, and the marker still ends, since Update calls EndLife
// either way.
void ClockCtrl::ExecuteTime() {
    if (Player::m_isDying) return;
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    if (!hero) return;
    hero->SetPosition(m_transform->position(), false);
    // The limit may have fallen since the cast (a buff ran out): never above it.
    Player::SetHP(std::min(m_curHP, Player::GetHPLimit(true)));
}
