/*
 * Builds the trap's body, places a trap for the hero, counts it down and springs it on a monster.
 * GenOne fills in a trap got from Take; from then on the owner's copy has two ways to finish in
 * EndLife: Update when the time runs out, and OnTriggerEnter when a monster is caught. m_caught
 * keeps the two apart, while the other copies just draw the bar from the streamed times.
 */
#include "game/skills/TrapCtrl.h"

#include <cmath>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "game/monsters/CommonMonsterCtrl.h"

using engine::Vector3;
using engine::net::Target;

std::vector<engine::Weak<TrapCtrl>> TrapCtrl::m_listTrapCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(TrapCtrl::m_listTrapCtrl);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(TrapCtrl);

namespace {
constexpr engine::Color kBar{0.6f, 0.1f, 1, 1};

engine::Object* Build(engine::Transform* parent) {
    engine::Object* o = engine::Object::Create("Trap", parent);
    o->SetTag("Trigger");
    auto* ring = o->AddComponent<engine::Decal>();
    ring->shape = engine::EffectShape::Ring;
    ring->color = {0.7f, 0.55f, 0.3f, 0.9f};
    ring->size = 0.9f;
    for (int i = 0; i < 6; ++i) {
        engine::Object* tooth = engine::Object::Create("Tooth", &o->transform());
        // A sixth of a full turn (pi / 3) between teeth: tooth 1 stands at x 0.3, z 0.52.
        float a = i * 1.0471976f;
        tooth->transform().SetLocalPosition({0.6f * std::cos(a), 0.12f, 0.6f * std::sin(a)});
        auto* m = tooth->AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Cone),
                                                          engine::Color{0.55f, 0.55f, 0.6f, 1});
        m->localScale = {0.14f, 0.24f, 0.14f};
    }
    auto* trigger = o->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(0.9f);
    trigger->SetTrigger(true);
    o->AddComponent<TrapCtrl>();
    return o;
}
const bool kRegistered = [] {
    SkillObjectCtrl::RegisterBody("ItemPrefab/Trap", "Trap", &Build);
    return true;
}();
}  // namespace

TrapCtrl* TrapCtrl::GenOne(float duration, float effectVal, float effectVal2, Vector3 pos) {
    TrapCtrl* trap = Take(m_listTrapCtrl, "ItemPrefab/Trap", "Trap");
    if (!trap) return nullptr;
    trap->m_transform->SetPosition(GlobalCtrl::GetNavMeshPoint(pos, 10));
    trap->m_effectVal = effectVal;
    trap->m_effectVal2 = effectVal2;
    trap->m_duration = trap->m_leftTime = duration;
    // A pooled trap may still have this set from its last catch; left true, it would neither count
    // down nor catch.
    trap->m_caught = false;
    trap->TakeBar(kBar);
    return trap;
}

// Starts a copy with a full bar, 10 of 10, until the owner's times arrive by stream.
void TrapCtrl::OnEnable() {
    if (IsOwner()) return;
    m_leftTime = m_duration = 10;
    TakeBar(kBar);
}

void TrapCtrl::OnNetworkCreated(engine::net::NetObject& net, bool own) {
    if (!own) OnEnable();
    // Left time goes first and duration second; owner and copies both bind here, so the order
    // matches.
    BindCountdownStream(net, &m_leftTime, &m_duration);
}

void TrapCtrl::Update() {
    // 6 s left of 10 fills 0.6; a zero duration shows an empty bar instead of dividing by zero.
    UpdateBar(m_duration > 0 ? m_leftTime / m_duration : 0);
    if (!IsOwner() || m_caught) return;
    m_leftTime -= engine::Time::deltaTime;
    if (m_leftTime <= 0) EndLife();
}

void TrapCtrl::OnTriggerEnter(engine::Collider* other) {
    // One monster per trap, also when two arrive in one step or the room's destroy lags.
    if (!IsOwner() || m_caught || !other || !other->CompareTag("Monster")) return;
    CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(other);
    if (!m) return;
    // Set before the effects, so a further touch or Update finds the trap already sprung.
    m_caught = true;
    if (NetworkPlayer::m_isMultiPlayer) {
        m->Rpc("SufferDizzy", Target::All, kDizzyTime);
        m->Rpc("SufferTrap", Target::All, m_effectVal, m_effectVal2);
        m->Rpc("GenFollowEffect", Target::All, std::string("Trap"), m_effectVal);
    } else {
        m->SufferDizzy(kDizzyTime);
        m->SufferTrap(m_effectVal, m_effectVal2);
        m->GenFollowEffect("Trap", m_effectVal);
    }
    EndLife();
}
