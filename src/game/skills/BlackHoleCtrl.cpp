/*
 * Pulls monsters toward a point for a limited time. GenOne sets up a hole from the pool, and each
 * frame Update on the owner's machine counts its life down, then walks the monster list, giving
 * those in range a short hold and a step toward the centre. In a room both go to everyone as
 * SufferBlackHole calls; alone they are direct calls. Copies on other machines only follow the
 * streamed position, while g_live lets a machine check that a sender has a hole near a pulled
 * monster.
 */
#include "game/skills/BlackHoleCtrl.h"

#include <cmath>

#include "engine/core/Reused.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/RoomClient.h"
#include "engine/render/Effects.h"
#include "game/core/GlobalCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"

using engine::Vector3;

std::vector<engine::Weak<BlackHoleCtrl>> BlackHoleCtrl::m_listBlackHoleCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(BlackHoleCtrl::m_listBlackHoleCtrl);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(BlackHoleCtrl);

namespace {
// A pull a member sends lands within the hole's radius; a hole's copy does not know that
// radius, so any of the sender's holes this near counts.
constexpr float kRemotePullReach = 30;

std::vector<BlackHoleCtrl*> g_live;  // every live black hole, copies included
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshLocals = engine::Statics::Keep(g_live);

engine::Object* Build(engine::Transform* parent) {
    engine::Object* o = engine::Object::Create("BlackHole", parent);
    auto* disc = o->AddComponent<engine::Decal>();
    disc->color = {0.16f, 0.05f, 0.3f, 0.85f};
    disc->size = 3;
    auto* swirl = o->AddComponent<engine::ParticleEmitter>();
    engine::ParticleSettings s = engine::ParticleSettings::Magic({0.6f, 0.3f, 1, 1});
    s.radius = 2.5f;
    s.gravity = -0.5f;
    s.speed = 1.5f;
    swirl->settings = s;
    swirl->rate = 60;
    swirl->duration = -1;
    o->AddComponent<BlackHoleCtrl>();
    return o;
}
const bool kRegistered = [] {
    SkillObjectCtrl::RegisterBody("Effect/BlackHole", "BlackHole", &Build);
    return true;
}();

float FlatSqr(Vector3 v) { return v.x * v.x + v.z * v.z; }
}  // namespace

BlackHoleCtrl* BlackHoleCtrl::GenOne(float duration, float radius, Vector3 pos) {
    BlackHoleCtrl* hole = Take(m_listBlackHoleCtrl, "Effect/BlackHole", "BlackHole");
    if (!hole) return nullptr;
    hole->m_transform->SetPosition(pos);
    hole->m_leftTime = duration;
    hole->m_radius = radius;
    // A hole from the pool still has the size of its last cast, so the disc is set again each
    // time.
    if (auto* disc = hole->object()->GetComponent<engine::Decal>()) disc->size = radius;
    engine::ParticleEmitter::PlayInChildren(*hole->object());
    return hole;
}

// Only holes made through the network are in g_live, and inactive ones don't count. Height is
// ignored: a hole at (0, 0, 0) and a position (18, 5, 24) give 324 + 576 = 900, which just passes
// 30 squared.
bool BlackHoleCtrl::OwnsBlackHoleNear(int actor, Vector3 pos) {
    for (BlackHoleCtrl* hole : g_live) {
        auto n = hole->net();
        if (n && n->OwnerActor() == actor && hole->object()->activeInHierarchy() &&
            FlatSqr(pos - hole->m_transform->position()) <= kRemotePullReach * kRemotePullReach)
            return true;
    }
    return false;
}

// Both the owner's hole and the copies are listed here; OnDestroy takes them out again.
void BlackHoleCtrl::OnNetworkCreated(engine::net::NetObject& net, bool /*own*/) {
    g_live.push_back(this);
    BindPositionStream(net);
}

void BlackHoleCtrl::Update() {
    if (!IsOwner()) return;
    const float dt = engine::Time::deltaTime;
    m_leftTime -= dt;
    if (m_leftTime <= 0) {
        // Nothing may touch the hole after this, since it is now parked or on its way out of the
        // room.
        EndLife();
        return;
    }
    const bool room = NetworkPlayer::m_isMultiPlayer;
    const Vector3 centre = m_transform->position();
    // A monster's death can change the list while the calls run: walk a copy.
    engine::Reused<CommonMonsterCtrl*> monsters(GlobalCtrl::m_listMonsterCtrl);
    for (CommonMonsterCtrl* m : monsters) {
        if (!m) continue;
        Vector3 mp = m->transform().position();
        Vector3 toCentre = centre - mp;
        float d2 = FlatSqr(toCentre);
        if (d2 > m_radius * m_radius) continue;
        // The hold is renewed every frame and so lapses soon after a monster gets out of range.
        // The same call name carries either this time or, below, a position.
        if (room) m->Rpc("SufferBlackHole", engine::net::Target::All, kHoldTime);
        else m->SufferBlackHole(kHoldTime);
        // Held but not moved once the centre lies inside the monster's own radius: at radius 1 and
        // distance 0.8, 0.64 < 1 stops the pull.
        if (d2 < m->m_radius * m->m_radius) continue;
        toCentre.y = 0;
        // At almost no distance there is no direction to normalize, so the step becomes zero.
        Vector3 dir = std::sqrt(d2) > 1e-5f ? toCentre.Normalized() : Vector3{};
        // With dt 0.02 the step is 0.12 units. The direction has no height, so the monster keeps
        // its own.
        Vector3 next = mp + dir * (kPullSpeed * dt);
        if (room) m->Rpc("SufferBlackHole", engine::net::Target::All, next);
        else m->SetPosition(next);
    }
}

void BlackHoleCtrl::OnDestroy() {
    // The list holds plain pointers, so a hole left in it would be read after its end by
    // OwnsBlackHoleNear.
    GlobalCtrl::Unlist(g_live, this);
    SkillObjectCtrl::OnDestroy();
}
