/*
 * Flies a shot in a straight line on its owner, eases its copies after it and passes its hits on.
 * m_transform must be set before Launch or LaunchTo, and one of these must run before OwnerStep,
 * which reads the start, direction and range they store. In a room, WriteFlight and ReadFlight
 * handle the head of the state in the same order, and the position that ReadPosition takes comes
 * from what follows. ProjectileList holds weak handles to the shots in flight, each with the
 * function that recycles it. The hit functions choose between a room call and a direct one.
 */
#include "game/projectiles/ProjectileFlight.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "game/allies/SummonCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/monsters/GameCanyonTargetCtrl.h"

using engine::Vector3;

namespace {
// A NaN or infinite length gives zero as well, so a bad vector cannot spread into the position.
// {3, 0, 4} has length 5 and becomes {0.6, 0, 0.8}.
Vector3 Direction(Vector3 vec) {
    float len = vec.Magnitude();
    return len > 0.00001f && std::isfinite(len) ? vec * (1 / len) : Vector3{};
}
// A zero direction has nothing to look along, so the object keeps its rotation.
void Face(engine::Transform& t, Vector3 dir) {
    if (dir.SqrMagnitude() > 0) t.SetRotation(engine::Quaternion::LookRotation(dir));
}
}  // namespace

void ProjectileFlight::Launch(Vector3 startPos, Vector3 vec, float dis) {
    Vector3 dir = Direction(vec);
    m_transform->SetPosition(startPos);
    m_startPos = startPos;
    m_endPos = startPos + dir * dis;
    m_vec = dir;
    // Kept squared so that OwnerStep can compare without a square root: a range of 12 is stored as
    // 144.
    m_sqrtDis = dis * dis;
    m_networkPos = startPos;
    Face(*m_transform, dir);
}

void ProjectileFlight::LaunchTo(Vector3 startPos, Vector3 endPos) {
    Vector3 dir = Direction(endPos - startPos);
    m_transform->SetPosition(startPos);
    m_startPos = startPos;
    m_endPos = endPos;
    m_sqrtDis = (endPos - startPos).SqrMagnitude();
    m_vec = dir;
    m_networkPos = startPos;
    Face(*m_transform, dir);
}

bool ProjectileFlight::OwnerStep(float speed, float dt) {
    Vector3 pos = m_transform->position();
    // The range is tested before the move, so a shot may end slightly beyond it. With range 10,
    // speed 30 and dt 0.02 a step is 0.6: the 17th step reaches 10.2, and the next call returns
    // true without moving.
    if ((pos - m_startPos).SqrMagnitude() > m_sqrtDis) return true;
    m_transform->SetPosition(pos + m_vec * (dt * speed));
    return false;
}

void ProjectileFlight::CopyStep() {
    Vector3 pos = m_transform->position();
    // The share is fixed and takes no dt, so the speed of catching up depends on the step rate. A
    // gap of 5 shrinks to 4, then to 3.2.
    m_transform->SetPosition(pos + (m_networkPos - pos) * 0.2f);
}

bool projectile::WriteFlight(engine::net::StateWriter& w, const ProjectileFlight& flight, bool flying) {
    w.Write(flight.m_launch);
    w.Write(flying);
    return flying;
}

bool projectile::ReadFlight(engine::net::StateReader& r, ProjectileFlight& flight, engine::Object& obj,
                            bool& launched) {
    auto launch = r.Next<int32_t>();
    auto flying = r.Next<bool>();
    launched = false;
    // Tested once both values are taken, so a state cut short changes neither the object nor
    // m_launchSeen.
    if (!r.Ok()) return false;
    if (!flying) {
        if (obj.activeSelf()) obj.SetActive(false);
        return false;
    }
    // m_launchSeen starts at -1 and the owner's count at 0, so even the first flying state counts
    // as a launch. Testing for a difference also catches a copy that missed several launches; it
    // sees them as one.
    launched = launch != flight.m_launchSeen;
    flight.m_launchSeen = launch;
    if (!obj.activeSelf()) obj.SetActive(true);
    return true;
}

bool ProjectileFlight::ReadPosition(Vector3 pos, engine::Quaternion rot) {
    // Stored even when the shot jumps, or CopyStep would pull it back toward the older position.
    m_networkPos = pos;
    bool jump = (m_transform->position() - pos).SqrMagnitude() > 100;
    if (jump) m_transform->SetPosition(pos);
    engine::Quaternion q = rot.Normalized();
    // A sound unit quaternion has a squared length near 1. One that is not finite or came out near
    // zero is refused, and the shot keeps its rotation.
    if (std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
        q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 0.5f)
        m_transform->SetRotation(q);
    return jump;
}

// ---- the list in flight ----

std::vector<ProjectileList::Entry> ProjectileList::m_list;

// Adding an object twice keeps its first entry, with the recycle function given then.
void ProjectileList::Add(engine::Object& obj, void (*recycle)(engine::Object&)) {
    for (Entry& e : m_list)
        if (e.object.Get() == &obj) return;
    m_list.push_back({engine::Weak<engine::Object>(&obj), recycle});
}

void ProjectileList::Remove(engine::Object& obj) {
    m_list.erase(std::remove_if(m_list.begin(), m_list.end(),
                                [&obj](const Entry& e) {
                                    // Entries whose object is gone are swept out on the same pass.
                                    engine::Object* o = e.object.Get();
                                    return !o || o == &obj;
                                }),
                 m_list.end());
}

void ProjectileList::RecycleAll() {
    std::vector<Entry> flying;
    // The list is emptied before the loop because recycling a shot calls Remove, which would
    // otherwise erase from the vector being walked.
    flying.swap(m_list);
    // Each handle is read only when its turn comes, since recycling one shot may have destroyed
    // another.
    for (Entry& e : flying)
        if (engine::Object* o = e.object.Get()) e.recycle(*o);
    m_list.clear();
}

size_t ProjectileList::Count() {
    // Dead entries may wait in the list until the next Remove, so its size could be larger than
    // this count.
    return (size_t)std::count_if(m_list.begin(), m_list.end(), [](const Entry& e) { return e.object.Get(); });
}

std::vector<engine::Object*> ProjectileList::Flying() {
    std::vector<engine::Object*> out;
    for (const Entry& e : m_list)
        if (engine::Object* o = e.object.Get()) out.push_back(o);
    return out;
}

// ---- hits ----

namespace projectile {

bool FromShooter(engine::Collider* other, engine::Object* shooter) {
    if (!shooter) return false;
    // Climbs from the collider to the root, so touching a child part of the shooter counts as
    // touching the shooter.
    for (engine::Transform* t = &other->transform(); t; t = t->parent())
        if (t->object() == shooter) return true;
    return false;
}

void ClearTrails(engine::Object& obj) {
    static std::vector<engine::Trail*> trails;  // kept: a launch allocates nothing
    trails.clear();
    obj.GetComponentsInChildren<engine::Trail>(trails, true);
    for (engine::Trail* t : trails) t->Clear();
}

HeroBonus HeroBonus::Read() {
    HeroBonus b;
    b.weaponRot = Player::IsWeaponRot();
    b.dragonSlayer = Player::IsDragonSlayer();
    b.weaponDamage = Player::IsWeaponDamage();
    b.directDamage = Player::GetDirectDamage();
    return b;
}

void BeAttackMonster(CommonMonsterCtrl& monster, BattleAttribute attribute, float attack, float poison, int side,
                     bool isCritical) {
    // Whoever fired, the bonuses are this client's hero's: every client sends for itself.
    HeroBonus b = HeroBonus::Read();
    bool byPlayer = side == 0;
    // The lambda and the list after it carry the same nine values in the same order. Change them
    // together, or a hit in a room will differ from one played alone.
    Send(
        &monster, "BeAttack",
        [&] {
            monster.BeAttack(attribute, attack, poison, byPlayer, b.weaponRot, b.dragonSlayer, isCritical,
                             b.weaponDamage, b.directDamage);
        },
        attribute, attack, poison, byPlayer, b.weaponRot, b.dragonSlayer, isCritical, b.weaponDamage,
        b.directDamage);
}

void ReduceMonsterHP(CommonMonsterCtrl& monster, float damage, bool showHUD, bool isCritical) {
    Send(
        &monster, "ReduceHPRPC", [&] { monster.ReduceHP(damage, showHUD, true, isCritical); }, damage, showHUD, true,
        isCritical);
}

void StealLifeFrom(CommonMonsterCtrl& monster) {
    float v = Player::StealLife();
    if (v > 1) ReduceMonsterHP(monster, v, false, false);
}

void HitHero(engine::Collider* other, BattleAttribute attribute, float attack, float poison,
             CommonMonsterCtrl* monsterShooter) {
    float rebound = 0;
    // Only the room branch looks at the collider; alone, other may be null and the local hero is
    // still hit.
    if (NetworkPlayer::m_isMultiPlayer) {
        PlayerCtrl* hero = other ? other->GetComponentInParent<PlayerCtrl>() : nullptr;
        if (!hero) return;
        hero->Rpc("BeAttackRPC", engine::net::Target::All, attribute, attack, poison);
        // The remote call brings back no damage result, so the rebound is asked for separately;
        // alone, BeAttack returns it.
        rebound = hero->GetRebound();
    } else {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!hero) return;
        rebound = hero->BeAttack(attribute, attack, poison);
    }
    // A shooter already gone (recycled into its pool) takes nothing back.
    if (rebound > 1 && monsterShooter && monsterShooter->isActiveAndEnabled() && !monsterShooter->m_isDying) {
        Send(
            monsterShooter, "ReduceHPRPC", [&] { monsterShooter->ReduceHP(rebound, true, true, false); }, rebound,
            true, true, false);
    }
}

void HitSummon(engine::Collider* other, BattleAttribute attribute, float attack, float poison) {
    // Needs the collider in both modes, unlike HitHero.
    SummonCtrl* summon = other ? other->GetComponentInParent<SummonCtrl>() : nullptr;
    if (!summon) return;
    if (NetworkPlayer::m_isMultiPlayer) summon->Rpc("BeAttackRPC", engine::net::Target::All, attribute, attack, poison);
    else summon->BeAttack(attribute, attack, poison);
}

void HitCanyonTarget(BattleAttribute attribute, float attack, float poison) {
    // Outside the canyon there is no target: a "Building" hit there hurts nothing.
    if (GameCanyonTargetCtrl* target = GameCanyonTargetCtrl::m_targetCtrl) target->BeAttack(attribute, attack, poison);
}

engine::Color ElementColor(BattleAttribute attribute) {
    switch (attribute) {
        case BattleAttribute::Water: return {0.3f, 0.5f, 1, 1};
        case BattleAttribute::Fire: return {1, 0.3f, 0, 1};
        case BattleAttribute::Thunder: return {1, 0.9f, 0.3f, 1};
        case BattleAttribute::Dark: return {0.5f, 0.1f, 0.5f, 1};
        default: return {1, 1, 1, 1};
    }
}

// BindHitEffect casts a received element to int and asks here before using it, so the range must
// grow with the enum.
bool ValidElement(int value) { return value >= 0 && value <= 4; }

}  // namespace projectile
