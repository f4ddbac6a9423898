/*
 * Lays a trigger on the ground that gives whatever stands in it a short poison and slow. GenOne
 * fills in a swamp from the pool, Update ends it when its time is up, and OnTriggerStay renews the
 * effect while contact lasts, so no code is needed for leaving. Just the owner's machine does
 * this; in a room it sends the effect to everyone, and copies merely follow the streamed position.
 */
#include "game/skills/PoisonSwampCtrl.h"

#include <cmath>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "game/allies/SummonCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"

using engine::Vector3;

std::vector<engine::Weak<PoisonSwampCtrl>> PoisonSwampCtrl::m_listSwampCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(PoisonSwampCtrl::m_listSwampCtrl);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(PoisonSwampCtrl);

namespace {
engine::Object* Build(engine::Transform* parent) {
    engine::Object* o = engine::Object::Create("PoisonSwamp", parent);
    o->SetTag("Effects");
    auto* pool = o->AddComponent<engine::Decal>();
    pool->color = {0.25f, 0.55f, 0.12f, 0.8f};
    // The decal and the trigger share kRadius, so the pool drawn is as wide as the area that
    // poisons. Change them together.
    pool->size = PoisonSwampCtrl::kRadius;
    auto* bubbles = o->AddComponent<engine::ParticleEmitter>();
    engine::ParticleSettings s = engine::ParticleSettings::Magic({0.45f, 0.95f, 0.3f, 1});
    // Gives 2.7 of the 3 units, which keeps the bubbles starting a little inside the edge.
    s.radius = PoisonSwampCtrl::kRadius * 0.9f;
    s.direction = {0, 1, 0};
    s.speed = 0.6f;
    s.lifetime = 1.2f;
    bubbles->settings = s;
    bubbles->rate = 40;
    bubbles->duration = -1;
    auto* trigger = o->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(PoisonSwampCtrl::kRadius);
    trigger->SetTrigger(true);
    o->AddComponent<PoisonSwampCtrl>();
    return o;
}
const bool kRegistered = [] {
    SkillObjectCtrl::RegisterBody("Effect/PoisonSwamp", "PoisonSwamp", &Build);
    return true;
}();
}  // namespace

PoisonSwampCtrl* PoisonSwampCtrl::GenOne(float damage, float moveFactor, Vector3 pos) {
    PoisonSwampCtrl* swamp = Take(m_listSwampCtrl, "Effect/PoisonSwamp", "PoisonSwamp");
    if (!swamp) return nullptr;
    // The cast point may lie off the walkable ground, so the swamp is placed at the mesh point
    // found for it. The values below replace those of the swamp's last cast.
    swamp->m_transform->SetPosition(GlobalCtrl::GetNavMeshPoint(pos, 10));
    swamp->m_poisonDamage = damage;
    swamp->m_moveFactor = moveFactor;
    swamp->m_leftTime = kDuration;
    engine::ParticleEmitter::PlayInChildren(*swamp->object());
    return swamp;
}

void PoisonSwampCtrl::OnNetworkCreated(engine::net::NetObject& net, bool /*own*/) {
    // The time left is not sent: copies don't count down, and they vanish when the owner destroys
    // the room object.
    BindPositionStream(net);
}

void PoisonSwampCtrl::Update() {
    if (!IsOwner()) return;
    m_leftTime -= engine::Time::deltaTime;
    if (m_leftTime <= 0) EndLife();
}

// Copies have the same trigger, so without the owner check three machines in a room would each
// send every touch to everyone, three times in all. The tag of the collider then picks the kind of
// target, and other tags are ignored.
void PoisonSwampCtrl::OnTriggerStay(engine::Collider* other) {
    if (!IsOwner() || !other) return;
    const bool room = NetworkPlayer::m_isMultiPlayer;
    if (other->CompareTag("Monster")) {
        CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(other);
        // A tagged collider with no monster behind it is skipped; heroes and summons get the same
        // check.
        if (!m) return;
        if (room) m->Rpc("SufferPoisonSwamp", engine::net::Target::All, kHoldTime, m_poisonDamage, m_moveFactor);
        else m->SufferPoisonSwamp(kHoldTime, m_poisonDamage, m_moveFactor);
    } else if (other->CompareTag("Player")) {
        // In a room the collider may belong to any member's hero, so the hero is looked up from
        // it. Alone there is one hero, and Player already knows him.
        PlayerCtrl* hero = room ? other->GetComponentInParent<PlayerCtrl>() : Player::m_playerCtrl.Get();
        if (!hero) return;
        if (room) hero->Rpc("SufferPoisonSwamp", engine::net::Target::All, kHoldTime, m_poisonDamage, m_moveFactor);
        else hero->SufferPoisonSwamp(kHoldTime, m_poisonDamage, m_moveFactor);
    } else if (other->CompareTag("Summon")) {
        SummonCtrl* s = SummonCtrl::GetOne(other);
        if (!s) return;
        if (room) s->Rpc("SufferPoisonSwamp", engine::net::Target::All, kHoldTime, m_poisonDamage, m_moveFactor);
        else s->SufferPoisonSwamp(kHoldTime, m_poisonDamage, m_moveFactor);
    }
}
