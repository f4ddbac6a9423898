/*
 * Fires, moves and ends a pooled elemental bullet that passes through the units it hurts. A
 * shooter takes a parked or new one from GetOne and launches it with StartMove; until then
 * m_flying is false and contacts do nothing. In flight, FixedUpdate steps it and OnTriggerEnter
 * sorts contacts by tag, and either may end it through End, which parks it for a later GetOne. In
 * a room only the copy with local authority steps itself and deals hits, while the others follow
 * what WriteState sends and ReadState takes in.
 */
#include "game/projectiles/MageBulletCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/NetObject.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/physics/Collider.h"
#include "game/allies/PetCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/SoundManager.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"

using engine::Object;
using engine::Vector3;
using engine::net::CallInfo;

ZARN_REGISTER_BEHAVIOUR(MageBulletCtrl);

// Holds raw pointers, so OnDestroy must erase a bullet's entries before it goes. Filled only
// outside rooms.
std::unordered_map<engine::Collider*, MageBulletCtrl*> MageBulletCtrl::m_dicColliderToBullet;
// The element's integer value is the index here and in the room array, so a value must pass
// ValidElement before it reaches either.
std::array<std::deque<engine::Weak<MageBulletCtrl>>, 5> MageBulletCtrl::m_listMageBulletCtrl;
std::array<std::deque<engine::Weak<MageBulletCtrl>>, 5> MageBulletCtrl::m_listRoomMageBulletCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(MageBulletCtrl::m_dicColliderToBullet,
                                                 MageBulletCtrl::m_listMageBulletCtrl,
                                                 MageBulletCtrl::m_listRoomMageBulletCtrl);

constexpr Vector3 kRoomSpawn{0, -200, 0};
using projectile::Finite;
// The callback Flying hands to ProjectileList, which knows only objects: it finds the bullet again
// and ends it without a splash.
void RecycleObject(Object& o) {
    if (auto* b = o.GetComponent<MageBulletCtrl>()) b->RecycleWithoutSplash();
}
}  // namespace

// The name serves twice: as the network object's name in a room and, after "Effect/", as the
// template path.
const char* MageBulletCtrl::GetName(BattleAttribute battleAttribute) {
    switch (battleAttribute) {
        case BattleAttribute::Physic: return "MageBulletPhysic";
        case BattleAttribute::Water: return "MageBulletWater";
        case BattleAttribute::Fire: return "MageBulletFire";
        case BattleAttribute::Thunder: return "MageBulletThunder";
        case BattleAttribute::Dark: return "MageBulletDark";
    }
    return "";
}

// Tries the element's pool first, then creates a network object in a room or a template instance
// outside one. The bullet comes back active but not flying, so the caller can still set the
// shooter, critical and pet fields before StartMove.
MageBulletCtrl* MageBulletCtrl::GetOne(BattleAttribute battleAttribute, float attackVal, float poisonDamage, int side) {
    if (!projectile::ValidElement((int)battleAttribute)) {
        engine::LogError("a magic bullet of element " + std::to_string((int)battleAttribute) + " does not exist");
        return nullptr;
    }
    const std::string name = GetName(battleAttribute);
    const bool room = NetworkPlayer::m_isMultiPlayer;
    auto& pool = (room ? m_listRoomMageBulletCtrl : m_listMageBulletCtrl)[(int)battleAttribute];
    MageBulletCtrl* bullet = projectile::TakeParked(pool, 0, room);
    if (bullet) {
        bullet->object()->SetActive(true);
    } else if (room) {
        NetworkPlayer::InstallObjectHooks();
        auto net = engine::net::RoomClient::Main().Instantiate(name, kRoomSpawn, engine::Quaternion::Identity());
        Object* obj = net ? engine::net::LocalObject(*net) : nullptr;
        bullet = obj ? obj->GetComponent<MageBulletCtrl>() : nullptr;
        if (!bullet) {
            engine::LogError("the room could not make " + name);
            return nullptr;
        }
        Object::DontDestroyOnLoad(obj);  // parked between places too, with its network object
    } else {
        Object* obj = engine::Templates::Instantiate("Effect/" + name);
        bullet = obj ? obj->GetComponent<MageBulletCtrl>() : nullptr;
        if (!bullet) {
            engine::LogError("Effect/" + name + ": no magic bullet");
            // An instance without the component would otherwise stay in the scene with nobody
            // owning it.
            if (obj) Object::Destroy(obj);
            return nullptr;
        }
        // The static pools outlive a scene, so the bullets they hold must too.
        Object::DontDestroyOnLoad(obj);
    }
    bullet->m_transform = &bullet->transform();
    bullet->m_battleAttribute = battleAttribute;
    bullet->m_attackVal = attackVal;
    bullet->m_poisonDamage = poisonDamage;
    bullet->m_side = side;
    // From here on, everything the last flight may have left is cleared, as a parked bullet keeps
    // its old fields. A wall count left at 3, for example, would make the next flight ignore every
    // wall.
    bullet->m_wallNum = 0;
    bullet->m_isCritical = false;
    bullet->m_fromPet = false;
    bullet->m_monsterShooter.Reset(nullptr);
    bullet->m_collideTime = -1;
    bullet->m_flying = false;
    return bullet;
}

// Outside a room the parent search runs once per bullet collider and is then answered from the
// map. A collider with no bullet is not remembered and is searched again each time.
MageBulletCtrl* MageBulletCtrl::GetOne(engine::Collider* collider) {
    if (!collider) return nullptr;
    if (NetworkPlayer::m_isMultiPlayer) return collider->GetComponentInParent<MageBulletCtrl>();
    auto it = m_dicColliderToBullet.find(collider);
    if (it != m_dicColliderToBullet.end()) return it->second;
    MageBulletCtrl* b = collider->GetComponentInParent<MageBulletCtrl>();
    if (b) m_dicColliderToBullet[collider] = b;
    return b;
}

void MageBulletCtrl::StartMove(Vector3 startPos, Vector3 endPos) {
    m_transform = &transform();
    LaunchTo(startPos, endPos);
    Flying();
}

void MageBulletCtrl::StartMove(Vector3 startPos, Vector3 vec, float dis) {
    m_transform = &transform();
    Launch(startPos, vec, dis);
    Flying();
}

// The shared end of both StartMove forms, run after the launch has set the path. From here
// contacts count, and the bullet is listed so that it can be ended from outside.
void MageBulletCtrl::Flying() {
    projectile::ClearTrails(*object());
    ++m_launch;
    m_flying = true;
    ProjectileList::Add(*object(), &RecycleObject);
}

void MageBulletCtrl::Recycle() { End(true); }

void MageBulletCtrl::RecycleWithoutSplash() { End(false); }

// Clears m_flying first, so later contacts of the same step are ignored. An inactive bullet stops
// at the activeSelf test, which keeps a second call from parking it twice. One taken from GetOne
// but never launched is parked without a splash, as wasFlying is false.
void MageBulletCtrl::End(bool splash) {
    const bool wasFlying = m_flying;
    m_flying = false;
    ProjectileList::Remove(*object());
    if (!object()->activeSelf()) return;
    const bool room = net() != nullptr;  // the copies hide as the stream tells them it is parked
    if (wasFlying && splash && !room) GlobalCtrl::GenRainEffect(m_battleAttribute, transform().position());
    object()->SetActive(false);
    (room ? m_listRoomMageBulletCtrl : m_listMageBulletCtrl)[(int)m_battleAttribute].emplace_back(this);
}

void MageBulletCtrl::OnEnable() { m_transform = &transform(); }

// Destroyed (a quit, a test's teardown): no splash, as the world around it is going too.
void MageBulletCtrl::OnDestroy() {
    // A bullet may own several colliders and the map is keyed by collider, so the whole map is
    // walked.
    for (auto it = m_dicColliderToBullet.begin(); it != m_dicColliderToBullet.end();)
        it = it->second == this ? m_dicColliderToBullet.erase(it) : std::next(it);
}

void MageBulletCtrl::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime;
    // Runs before the authority test because ReduceAttack can start the pause on any copy.
    if (m_collideTime > 0) m_collideTime -= dt;
    if (!HasLocalAuthority()) {
        CopyStep();
        return;
    }
    // The m_flying test leaves a bullet alone between GetOne and StartMove.
    if (m_flying && OwnerStep(kSpeed, dt)) Recycle();
}

void MageBulletCtrl::GenHitEffect(BattleAttribute battleAttribute, Vector3 pos) {
    GlobalCtrl::GenHitEffect(battleAttribute, pos);
}

// Starts the pause whatever the amount, but subtracts only what the attack can cover: 50 less 30
// leaves 20, while 20 asked to lose 30 stays 20.
void MageBulletCtrl::ReduceAttack(float val) {
    m_collideTime = kDuelPause;
    if (m_attackVal >= val) m_attackVal -= val;
}

// Each unit branch returns without ending the bullet, which is how it flies on through its
// victims. The return for units of its own side matters as well: without it they would reach the
// scenery test at the bottom and could stop the bullet.
void MageBulletCtrl::OnTriggerEnter(engine::Collider* other) {
    if (!m_flying || !other || !HasLocalAuthority()) return;
    const Vector3 pos = m_transform->position();
    auto hitEffect = [&](Vector3 at) {
        projectile::Send(
            this, "GenHitEffect", [&] { GenHitEffect(m_battleAttribute, at); }, m_battleAttribute, at);
    };
    if (other->CompareTag("Monster")) {
        if (m_side != 2) HitMonster(other);
        return;
    }
    if (other->CompareTag("Player")) {
        if (m_side != 2) return;
        hitEffect(other->ClosestPoint(pos));
        projectile::HitHero(other, m_battleAttribute, m_attackVal, m_poisonDamage, m_monsterShooter.Get());
        SoundManager::Play3D(SoundType::MageHit, pos, 1);
        return;
    }
    if (other->CompareTag("Building")) {
        if (m_side != 2) return;
        hitEffect(other->ClosestPoint(pos));
        projectile::HitCanyonTarget(m_battleAttribute, m_attackVal, m_poisonDamage);
        SoundManager::Play3D(SoundType::MageHit, pos, 1);
        return;
    }
    if (other->CompareTag("Summon")) {
        if (m_side != 2) return;
        hitEffect(other->ClosestPoint(pos));
        projectile::HitSummon(other, m_battleAttribute, m_attackVal, m_poisonDamage);
        SoundManager::Play3D(SoundType::MageHit, other->transform().position(), 1);
        return;
    }
    if (other->CompareTag("MagicBall")) {
        Duel(other);
        return;
    }
    // With a wall factor of 0.5, an attack of 80 falls to 40, 20 and 10, and a fourth wall leaves
    // it at 10.
    if (other->CompareTag("MagicWall")) {
        // Only the first three walls count, whoever raised them.
        if (++m_wallNum <= 3) m_attackVal *= NetworkPlayer::m_wallFactor;
        return;
    }
    // These would otherwise count as scenery, as does any tag not named above.
    if (other->CompareTag("Arrow") || other->CompareTag("Effects") || other->CompareTag("Trigger") ||
        other->CompareTag("Chest"))
        return;
    // Scenery stops it only almost straight ahead; a grazing contact does not.
    Vector3 p = other->ClosestPoint(pos);
    // A contact point one unit ahead and 0.3 to the side stops the bullet; at 0.5 to the side it
    // flies on.
    if (GlobalCtrl::PointDisToLine(pos, pos + m_transform->forward() * kLookAhead, p) < kStopWidth) Recycle();
}

// The dying flag is read before the damage and compared after it, so the pet is credited only when
// this very hit starts the monster's death, not for striking one already dying.
void MageBulletCtrl::HitMonster(engine::Collider* other) {
    CommonMonsterCtrl* monster = CommonMonsterCtrl::GetOne(other);
    if (!monster) return;
    // A dying monster still gets the hit: its own damage rule refuses it.
    const bool wasDying = monster->m_isDying;
    const Vector3 at = other->ClosestPoint(m_transform->position());
    projectile::Send(
        this, "GenHitEffect", [&] { GenHitEffect(m_battleAttribute, at); }, m_battleAttribute, at);
    projectile::BeAttackMonster(*monster, m_battleAttribute, m_attackVal, m_poisonDamage, m_side, m_isCritical);
    if (m_side == 0) projectile::StealLifeFrom(*monster);
    if (m_fromPet && !wasDying && monster->m_isDying) PetCtrl::CountKill();
    Vector3 circle = monster->m_transformCircle ? monster->m_transformCircle->position() : monster->transform().position();
    SoundManager::Play3D(SoundType::MageHit, circle, 1);
}

// Only the weaker bullet acts, so a pair is settled once; with equal attacks neither acts and both
// fly on.
void MageBulletCtrl::Duel(engine::Collider* other) {
    MageBulletCtrl* o = GetOne(other);
    if (!o || o == this || m_collideTime > 0) return;
    if (m_side == o->m_side) return;
    if (m_side != 2 && o->m_side != 2) return;  // a hero's and a summon's never meet
    if (!(m_attackVal < o->m_attackVal)) return;  // the stronger one's own contact decides
    // Copied now because m_attackVal is overwritten below while the other bullet must lose the
    // original amount.
    const float mine = m_attackVal;
    projectile::Send(
        o, "ReduceAttack", [&] { o->m_attackVal -= mine; }, mine);
    // Keeps the survivor from losing to a bullet already beaten. When 30 meets 50, the survivor is
    // left with 20; if this one still held 30, the survivor's own contact would find 20 < 30 and
    // end it too.
    m_attackVal = -9999;
    Recycle();
}

// ---- room ----

void MageBulletCtrl::WriteState(engine::net::StateWriter& w) {
    // ReadState takes the same fields in the same order and types, so change both together. The
    // shooter, critical flag, pet flag and wall count are not sent, as they are used only where
    // contacts are handled, on the copy with authority.
    if (!projectile::WriteFlight(w, *this, m_flying)) return;
    w.Write((int32_t)m_battleAttribute);
    w.Write(m_attackVal);
    w.Write(m_poisonDamage);
    w.Write((int32_t)m_side);
    w.Write(transform().position());
    w.Write(transform().rotation());
}

void MageBulletCtrl::ReadState(engine::net::StateReader& r) {
    bool launched = false;
    if (!projectile::ReadFlight(r, *this, *object(), launched)) return;
    auto element = r.Next<int32_t>();
    auto attack = r.Next<float>();
    auto poison = r.Next<float>();
    auto side = r.Next<int32_t>();
    auto pos = r.Next<Vector3>();
    auto rot = r.Next<engine::Quaternion>();
    // All values are read into locals and checked together, so a refused message leaves these
    // fields as they were. The element must be in range because End uses it as a pool index.
    if (!r.Ok() || !projectile::ValidElement(element) || !std::isfinite(attack) || !std::isfinite(poison) ||
        side < 0 || side > 2 || !Finite(pos))
        return;
    m_transform = &transform();
    m_battleAttribute = (BattleAttribute)element;
    m_attackVal = attack;
    m_poisonDamage = poison;
    m_side = side;
    if (launched) {
        // A new flight: no trail from where the last one ended.
        m_transform->SetPosition(pos);
        // Comes after the jump to the new start, so that the jump itself draws no streak.
        projectile::ClearTrails(*object());
    }
    ReadPosition(pos, rot);
}

void MageBulletCtrl::OnNetworkCreated(engine::net::NetObject& net, bool /*own*/) {
    m_transform = &transform();
    net.SetStateWriter([this](engine::net::StateWriter& w) { WriteState(w); });
    net.SetStateReader([this](engine::net::StateReader& r) { ReadState(r); });
    projectile::BindHitEffect(net, this);
    // Any member's opposing bullet may wear this one down; only a finite amount counts.
    net.Bind("ReduceAttack", [this](const CallInfo& info, float val) {
        bool member = info.local || engine::net::RoomClient::Main().FindMember(info.sender) != nullptr;
        // A negative amount would raise the attack, since ReduceAttack subtracts it.
        if (member && std::isfinite(val) && val >= 0) ReduceAttack(val);
    });
}

// Only forgets the bullets; it does not destroy their objects.
void MageBulletCtrl::ResetStatics() {
    m_dicColliderToBullet.clear();
    for (auto& pool : m_listMageBulletCtrl) pool.clear();
    for (auto& pool : m_listRoomMageBulletCtrl) pool.clear();
}
