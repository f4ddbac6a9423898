/*
 * Runs a fuse on the owner's machine, then plays the blast and deals its damage. GenOne sets up a
 * bomb from the pool; Update counts down and calls ExecuteExplosion, then EndLife. Copies in a
 * room decide nothing: they draw the bar from the streamed time and play the effect when the owner
 * calls for it. m_exploded is shared by Update and ExecuteExplosion so that one cast gives one
 * blast.
 */
#include "game/skills/BombCtrl.h"

#include "engine/core/Reused.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/RoomClient.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "game/allies/SummonCtrl.h"
#include "game/core/CameraCtrl.h"
#include "game/core/SoundManager.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"

using engine::Vector3;
using engine::net::Target;

std::vector<engine::Weak<BombCtrl>> BombCtrl::m_listBombCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(BombCtrl::m_listBombCtrl);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(BombCtrl);

namespace {
constexpr engine::Color kBar{0.4f, 0.6f, 1, 1};

engine::Object* Build(engine::Transform* parent) {
    engine::Object* o = engine::Object::Create("Bomb", parent);
    auto* body = o->AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Sphere),
                                                      engine::Color{0.16f, 0.15f, 0.17f, 1});
    body->localScale = {0.55f, 0.55f, 0.55f};
    body->localOffset = {0, 0.3f, 0};
    engine::Object* fuse = engine::Object::Create("Fuse", &o->transform());
    auto* spark = fuse->AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Sphere),
                                                         engine::Color{1, 0.6f, 0.15f, 1});
    spark->localScale = {0.12f, 0.12f, 0.12f};
    spark->localOffset = {0, 0.62f, 0};
    engine::Object* circle = engine::Object::Create("Circle", &o->transform());
    auto* ring = circle->AddComponent<engine::Decal>();
    ring->shape = engine::EffectShape::Ring;
    ring->color = {1, 0.45f, 0.15f, 0.7f};
    auto* b = o->AddComponent<BombCtrl>();
    // The blast is measured and shown from this circle, and SetRadius sizes the ring, so the
    // builder has to hand both over.
    b->m_transformCircle = &circle->transform();
    b->m_projectorCircle = ring;
    return o;
}
const bool kRegistered = [] {
    SkillObjectCtrl::RegisterBody("ItemPrefab/Bomb", "Bomb", &Build);
    return true;
}();
}  // namespace

BombCtrl* BombCtrl::GenOne(float damage, float radius, Vector3 pos) {
    BombCtrl* bomb = Take(m_listBombCtrl, "ItemPrefab/Bomb", "Bomb");
    if (!bomb) return nullptr;
    bomb->m_transform->SetPosition(GlobalCtrl::GetNavMeshPoint(pos, 10));
    // Goes through SetRadius rather than the field so that the ring shows the radius that hurts.
    bomb->SetRadius(radius);
    bomb->m_damage = damage;
    bomb->m_leftTime = kFuse;
    // A bomb from the pool still has this set from its last blast; left so, Update would return
    // before counting and the new bomb would never go off.
    bomb->m_exploded = false;
    bomb->TakeBar(kBar);
    return bomb;
}

void BombCtrl::SetRadius(float radius) {
    m_radius = radius;
    if (m_projectorCircle) m_projectorCircle->size = radius;
}

// The owner's fuse and bar come from GenOne. A copy gets no such call, so it starts here with a
// full fuse until the stream brings the owner's time.
void BombCtrl::OnEnable() {
    if (IsOwner()) return;
    m_leftTime = kFuse;
    TakeBar(kBar);
}

void BombCtrl::OnNetworkCreated(engine::net::NetObject& net, bool own) {
    // Running this a second time does no harm: the fuse is only set to full again, and TakeBar
    // keeps a bar already held.
    if (!own) OnEnable();
    BindCountdownStream(net, &m_leftTime, &m_radius);
    net.Bind("ExecuteExplosionEffect", [this](const engine::net::CallInfo& info) {
        // A call that does not come from the bomb's owner is dropped, so other members can't set
        // off the effect.
        if (FromOwner(info)) ExecuteExplosionEffect();
    });
}

void BombCtrl::Update() {
    // Stands before the owner check so that copies move their bars too. With 2.5 s left the bar is
    // at 0.5.
    UpdateBar(m_leftTime / kFuse);
    if (!IsOwner() || m_exploded) return;
    m_leftTime -= engine::Time::deltaTime;
    if (m_leftTime > 0) return;
    ExecuteExplosion();
    // Comes last, because the explosion still reads the bomb's position, radius and damage.
    EndLife();
}

void BombCtrl::ExecuteExplosionEffect() {
    CameraCtrl::Shake(0.5f, 1);
    Vector3 at = m_transformCircle ? m_transformCircle->position() : m_transform->position();
    SoundManager::Play3D(SoundType::FireExplosion, at, 1);
    InstantEffectCtrl::GenOne("FireExplosionNormal", nullptr, at, -1);
}

void BombCtrl::ExecuteExplosion() {
    // Once: in a room the object lingers until the room destroys it.
    if (m_exploded) return;
    // Set before any damage is dealt, so a call that comes back here during the blast ends at the
    // check above.
    m_exploded = true;
    ExecuteExplosionEffect();
    const bool room = NetworkPlayer::m_isMultiPlayer;
    // Others, not All: this machine has just played the effect and would otherwise play it twice.
    if (room) Rpc("ExecuteExplosionEffect", Target::Others);
    const Vector3 at = m_transformCircle ? m_transformCircle->position() : m_transform->position();
    // Squared distances save the roots. At radius 3 the limit is 9: a monster offset by (2, 0, 2)
    // gives 8 and is hit, one at (3, 0, 1) gives 10 and is not. Height counts here, as it does for
    // summons and heroes.
    const float r2 = m_radius * m_radius;
    engine::Reused<CommonMonsterCtrl*> monsters(GlobalCtrl::m_listMonsterCtrl);  // deaths edit the list
    for (CommonMonsterCtrl* m : monsters) {
        // Monsters already dying take no further damage.
        if (!m || m->m_isDying) continue;
        Vector3 c = m->m_transformCircle ? m->m_transformCircle->position() : m->transform().position();
        if ((c - at).SqrMagnitude() > r2) continue;
        if (room) m->Rpc("ReduceHPRPC", Target::All, m_damage, true, true, false);
        else m->ReduceHP(m_damage, true, true, false);
    }
    // A copy again, so that a summon leaving the live list during the calls does not upset the
    // loop.
    std::vector<SummonCtrl*> summons = GlobalCtrl::m_listSummonCtrl;
    for (SummonCtrl* s : summons)
        if (s && (s->transform().position() - at).SqrMagnitude() <= r2) {
            if (room) s->Rpc("ReduceHPRPC", Target::All, m_damage, true);
            else s->ReduceHP(m_damage, true);
        }
    // Heroes strictly inside: one standing exactly at the radius is spared.
    if (room) {
        // The list holds weak handles, so a hero who is gone reads as null and is skipped. Each
        // hero's loss is sent to everyone; alone, the branch below has just the local hero to
        // test.
        for (const auto& h : NetworkPlayer::m_listPlayerCtrl)
            if (PlayerCtrl* hero = h.Get(); hero && (hero->transform().position() - at).SqrMagnitude() < r2)
                hero->Rpc("ReduceHPRPC", Target::All, m_damage, true);
    } else if (PlayerCtrl* hero = Player::m_playerCtrl.Get()) {
        if ((hero->transform().position() - at).SqrMagnitude() < r2) hero->ReduceHP(m_damage, true);
    }
}
