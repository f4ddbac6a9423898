/*
 * Drives a pet that walks, turns and shoots by itself. GetOne supplies the body, and Update then
 * runs timers, walking and turning before it decides anything new: catch up with the hero first,
 * then deal with a monster, then follow or idle. Decisions fill m_listMovePos with path corners,
 * which UpdateMoving uses up over later frames. An attack is handed to the animator, whose events
 * call ExecuteAttack for the shot and EndAttack for the cooldown; m_attackTime holds back
 * decisions meanwhile.
 */
#include "game/allies/PetCtrl.h"

#include <cmath>

#include "engine/anim/AnimEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/resources/Templates.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/SoundManager.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/projectiles/MageBulletCtrl.h"

using engine::Object;
using engine::Vector3;

// Single-play pets by element number. The pointers do not own the pets; OnDestroy removes a pet's
// entry so that GetOne cannot return a dead one.
std::map<int, PetCtrl*> PetCtrl::m_dicPetCtrl;
int PetCtrl::m_killNum = 0;

namespace {
const bool kFreshStatics = engine::Statics::Keep(PetCtrl::m_dicPetCtrl, PetCtrl::m_killNum);
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("PetCtrl", [] { return std::make_unique<PetCtrl>(); });
    return true;
}();
ZARN_ANIM_EVENT(PetCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(PetCtrl, EndAttack);

constexpr Vector3 kRoomSpawn{0, -200, 0};

// Squared length, compared with squared limits: kCatchUpSqr of 10 is about 3.16 units, kFollowSqr
// of 4 is 2 units.
float Sqr(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// Null while there is no hero, so callers check it.
PlayerCtrl* Hero() { return Player::m_playerCtrl.Get(); }
}  // namespace

const char* PetCtrl::TemplateName(BattleAttribute a) {
    switch (a) {
        case BattleAttribute::Water: return "DragonWater";
        case BattleAttribute::Fire: return "DragonFire";
        case BattleAttribute::Thunder: return "DragonThunder";
        case BattleAttribute::Dark: return "DragonDark";
        default: return "DragonPhysic";
    }
}

namespace {
// A room makes every member's copy of a pet from its bare name, as it does shots and bodies.
const bool kRoomPets = [] {
    for (BattleAttribute a : {BattleAttribute::Physic, BattleAttribute::Water, BattleAttribute::Fire,
                              BattleAttribute::Thunder, BattleAttribute::Dark}) {
        const std::string name = PetCtrl::TemplateName(a);
        engine::Templates::RegisterBuilder(name, [name](engine::Transform* parent) {
            return engine::Templates::Instantiate("PetPrefab/" + name, parent);
        });
    }
    return true;
}();
}  // namespace

// In multiplayer each call makes a new room object that stays out of m_dicPetCtrl. In single play
// the element's pet is woken again with the timers and path it had when recycled; SetPosition
// clears the path.
PetCtrl* PetCtrl::GetOne(BattleAttribute battleAttribute) {
    const std::string name = TemplateName(battleAttribute);
    if (NetworkPlayer::m_isMultiPlayer) {
        PetCtrl* pet = NetworkPlayer::RoomInstantiate<PetCtrl>(name, kRoomSpawn);
        if (!pet) return nullptr;
        pet->InitComponent();
        return pet;
    }
    const int key = (int)battleAttribute;
    if (auto it = m_dicPetCtrl.find(key); it != m_dicPetCtrl.end() && it->second) {
        it->second->object()->SetActive(true);
        return it->second;
    }
    Object* obj = engine::Templates::Instantiate("PetPrefab/" + name);
    PetCtrl* pet = obj ? obj->GetComponent<PetCtrl>() : nullptr;
    if (!pet) {
        GlobalCtrl::ShowCenterTips("错误：宠物<" + name + ">不存在", 2, false);
        if (obj) Object::Destroy(obj);
        return nullptr;
    }
    pet->InitComponent();
    // The map keeps this pet for reuse, so it must not go away with the scene.
    Object::DontDestroyOnLoad(obj);
    m_dicPetCtrl[key] = pet;
    return pet;
}

void PetCtrl::RecycleAll() {
    for (auto& [key, pet] : m_dicPetCtrl)
        if (pet) pet->Recycle();
}

void PetCtrl::Recycle() { object()->SetActive(false); }

void PetCtrl::SetPosition(Vector3 pos) {
    transform().SetPosition(GlobalCtrl::GetNavMeshPoint(pos, 10));
    m_listMovePos.clear();
}

void PetCtrl::InitComponent() {
    m_animator = object()->GetComponent<engine::Animator>();
    m_transform = &transform();
}

void PetCtrl::Start() {
    // A pet built by a template builder has not been through GetOne, so it finds its components
    // here.
    if (!m_transform) InitComponent();
    m_navPath.Clear();
}

void PetCtrl::OnDestroy() {
    // The search is by pointer, as a pet does not store its key. Continuing from erase's result
    // avoids stepping an invalid iterator; a room pet finds no entry.
    for (auto it = m_dicPetCtrl.begin(); it != m_dicPetCtrl.end();)
        it = it->second == this ? m_dicPetCtrl.erase(it) : std::next(it);
}

void PetCtrl::ResetStatics() {
    // Forgets the pets without destroying them.
    m_dicPetCtrl.clear();
    m_killNum = 0;
}

// ---- per frame ----

void PetCtrl::Update() {
    const float dt = engine::Time::deltaTime;
    if (m_repathWait > 0) m_repathWait -= dt;
    // Walking comes before the early return below, so the pet keeps moving along its path while it
    // turns.
    UpdateMoving();
    if (m_attackTime > 0) m_attackTime -= dt;
    Rotating();
    if (m_attackTime > 0 || m_isRotating) return;
    if (UpdateFollowPlayer()) return;
    UpdateBehaviour();
}

bool PetCtrl::UpdateFollowPlayer() {
    PlayerCtrl* hero = Hero();
    if (!hero) return false;
    Vector3 h = hero->transform().position();
    // True is returned even if no path is found, so a pet more than about 3.16 units away does not
    // go on to fight.
    if (Sqr(h - m_transform->position()) <= kCatchUpSqr) return false;
    SetDestination(h);
    return true;
}

void PetCtrl::UpdateBehaviour() {
    PlayerCtrl* hero = Hero();
    CommonMonsterCtrl* target = GetAttackTarget(kJudgeDis);
    const Vector3 me = m_transform->position();
    if (target) {
        const Vector3 t = target->transform().position();
        const float d = (t - me).Magnitude();
        // Backing off needs a hero more than about 0.32 units away. With no hero, or already
        // beside him, the pet falls through and fights at close range.
        if (d < kBackOffDis && hero && Sqr(hero->transform().position() - me) > 0.1f) {
            SetDestination(hero->transform().position());
        } else if (d >= kChaseDis) {
            SetDestination(t);
        } else {
            // Between the two distances the pet stands still, turns until it is within 10 degrees
            // of the monster, and then attacks.
            m_listMovePos.clear();
            if (GetAngle(t) > 10) StartRotate(t - me);
            else StartAttack();
        }
        return;
    }
    if (!FollowingPlayer()) PlayIdleAnimation();
}

bool PetCtrl::FollowingPlayer() {
    PlayerCtrl* hero = Hero();
    if (!hero) return false;
    if (hero->m_navAgent && Sqr(hero->m_navAgent->velocity()) > 1) return false;  // the hero is running
    const Vector3 h = hero->transform().position();
    if (Sqr(h - m_transform->position()) < kFollowSqr) return false;
    SetDestination(h);
    return true;
}

CommonMonsterCtrl* PetCtrl::GetAttackTarget(float judgeDis) const {
    const Vector3 me = m_transform ? m_transform->position() : transform().position();
    CommonMonsterCtrl* best = nullptr;
    // For judgeDis 5 the bound is 25. A monster 2 units away and 1 higher scores 4 + 16 = 20 and
    // qualifies; one 1.25 units higher already scores 25 from height alone and does not.
    float bestSqr = judgeDis * judgeDis;
    for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) {
        if (!m || m->m_isDying || m->m_hp < 0 || !m->object()->activeInHierarchy()) continue;
        Vector3 d = m->transform().position() - me;
        // Height counts four times: a monster on another level is passed over.
        float w = d.x * d.x + (4 * d.y) * (4 * d.y) + d.z * d.z;
        if (w < bestSqr) {
            bestSqr = w;
            best = m;
        }
    }
    return best;
}

float PetCtrl::GetAngle(Vector3 targetPos) const {
    Vector3 to = targetPos - m_transform->position();
    to.y = 0;
    Vector3 fwd = m_transform->forward();
    // A target straight above or below has no flat direction; 0 counts as facing it, so the attack
    // can go ahead.
    if (Sqr(to) < 1e-8f || Sqr(fwd) < 1e-8f) return 0;
    return Vector3::Angle(fwd, to);
}

// ---- moving ----

void PetCtrl::SetDestination(Vector3 des) {
    if (!SetNavDestination(des)) {
        PlayIdleAnimation();
        return;
    }
    // Read again on each call, so the pet follows changes in the hero's speed, staying 0.1 below
    // it.
    m_moveSpeed = Player::GetMoveSpeed(true) - 0.1f;
    PlayMoveAnimation();
}

bool PetCtrl::SetNavDestination(Vector3 des) {
    // A goal within 1 unit of the path's last corner keeps the path. This is called frame after
    // frame, and a new search each time would also restart the turn.
    if (!m_listMovePos.empty() && Sqr(m_listMovePos.back() - des) < 1) return true;
    m_listMovePos.clear();
    // An unreachable destination is not searched for again every frame.
    if (m_repathWait > 0) return false;
    // The pet has no agent to hold it on the mesh, so the search starts from the nearest mesh
    // point.
    const Vector3 start = GlobalCtrl::GetNavMeshPoint(m_transform->position(), 10);
    if (!engine::NavMesh::CalculatePath(start, des, engine::NavMesh::AllAreas, m_navPath)) {
        m_repathWait = kRepathWait;
        return false;
    }
    if (m_navPath.status != engine::NavMeshPathStatus::PathComplete) {
        // Out of reach (another floor, a closed area): stand and wait, and look again later.
        m_repathWait = kRepathWait;
        return false;
    }
    // Corner 0 is the start of the path, where the pet already is.
    for (size_t i = 1; i < m_navPath.corners.size(); ++i) m_listMovePos.push_back(m_navPath.corners[i]);
    if (!m_listMovePos.empty()) StartRotate(m_listMovePos.front() - m_transform->position());
    return true;
}

void PetCtrl::UpdateMoving() {
    if (m_listMovePos.empty()) return;
    const Vector3 p = m_listMovePos.front();
    const Vector3 v = p - m_transform->position();
    // A corner counts as reached within about 0.32 units; the next one starts a new turn.
    if (Sqr(v) < 0.1f) {
        m_listMovePos.erase(m_listMovePos.begin());
        if (!m_listMovePos.empty()) StartRotate(m_listMovePos.front() - m_transform->position());
        return;
    }
    const float len = v.Magnitude();
    const float step = m_moveSpeed * engine::Time::deltaTime;
    // At speed 5 and dt 0.02 the step is 0.1; with 2 units left the pet moves 0.05 of v. A longer
    // step lands on the corner instead of passing it.
    if (step < len) m_transform->SetPosition(m_transform->position() + v * (step / len));
    else m_transform->SetPosition(p);
}

void PetCtrl::StartRotate(Vector3 vec) {
    if (Sqr(vec) < 0.001f) return;
    m_rotateVec = {vec.x, 0, vec.z};
    m_isRotating = true;
    PlayMoveAnimation();
    // Limits a turn to one second, so that an unfinished one cannot block Update's decisions for
    // good.
    m_leftRotatingTime = 1;
}

void PetCtrl::Rotating() {
    if (!m_isRotating) return;
    m_leftRotatingTime -= engine::Time::deltaTime;
    if (m_leftRotatingTime <= 0) m_isRotating = false;
    Vector3 fwd = m_transform->forward();
    fwd.y = 0;
    // With no flat facing to blend from, the pet snaps to the wanted direction; with no flat
    // wanted direction, it stays as it is.
    if (Sqr(fwd) < 1e-8f || Sqr(m_rotateVec) < 1e-8f) {
        if (Sqr(m_rotateVec) >= 1e-8f) m_transform->SetRotation(engine::Quaternion::LookRotation(m_rotateVec.Normalized()));
        m_isRotating = false;
        return;
    }
    fwd = fwd.Normalized();
    const Vector3 want = m_rotateVec.Normalized();
    const float a = Vector3::Angle(fwd, want);
    if (a <= 3) {
        m_transform->SetRotation(engine::Quaternion::LookRotation(want));
        m_isRotating = false;
        return;
    }
    // Exactly behind: turn by the right side rather than not at all.
    Vector3 aim = std::fabs(a - 180) <= 1 ? m_transform->right() : want;
    aim.y = 0;
    // Moves 15% along the line between the two directions. From (0, 0, 1) towards (1, 0, 0) that
    // gives (0.15, 0, 0.85), a turn of about 10 degrees. Towards the exact opposite it would give
    // 0.7 of fwd, no turn at all, hence the right side above.
    Vector3 candidate = fwd + (aim.Normalized() - fwd) * 0.15f;
    if (Sqr(candidate) < 1e-8f) candidate = aim;
    m_transform->SetRotation(engine::Quaternion::LookRotation(a < Vector3::Angle(fwd, candidate) ? aim.Normalized() : candidate.Normalized()));
}

// ---- attacking ----

void PetCtrl::StartAttack() {
    // Matches neither idle nor move, so the next of those calls sets the animator state again.
    m_curAnimIndex = -1;
    // If the end event never comes, the pet acts again after 6 seconds; normally EndAttack
    // replaces this with the cooldown.
    m_attackTime = 6;  // until the animation's end event
    if (m_animator) {
        m_animator->SetInteger("AnimState", 2);
        m_animator->speed = 1;
    }
}

void PetCtrl::ExecuteAttack() {
    const PetInfo& info = Player::m_petInfo;
    const Vector3 me = m_transform->position();
    SoundManager::Play3D(SoundType::AttackMage, me, 1);
    // The pet's critical rate and factor are bought on its screen: its shots roll them.
    float attack = info.GetAttackVal();
    // The rate is a percentage: 25 hits on about a quarter of the shots. A factor of 1.5 then
    // turns 100 into 150, while the poison damage is passed on unscaled.
    const bool critical = engine::Random::Range(0.0f, 100.0f) < info.m_criticalRate;
    if (critical) attack *= info.m_criticalVal;
    MageBulletCtrl* b = MageBulletCtrl::GetOne(info.m_battleAttribute, attack, info.m_poisonDamage, 0);
    if (!b) return;
    b->m_isCritical = critical;
    b->m_fromPet = true;
    const Vector3 fwd = m_transform->forward();
    const Vector3 start = me + Vector3{0, 2, 0} + fwd * 0.5f;
    // The shot follows the pet's facing, not the monster's position. From the origin facing +z it
    // starts at (0, 2, 0.5) and aims at (0, 1, 4.5), sloping down.
    b->StartMove(start, start + fwd * 4 + Vector3{0, -1, 0});
}

void PetCtrl::EndAttack() {
    // During these 2 seconds Update makes no decisions, so the pet neither follows nor picks a
    // target.
    m_attackTime = kCoolDown;
    if (m_animator) {
        m_animator->SetInteger("AnimState", 0);
        m_animator->speed = 1;
    }
}

void PetCtrl::PlayIdleAnimation() {
    if (m_curAnimIndex != 0 && m_animator) {
        m_animator->SetInteger("AnimState", 0);
        m_animator->speed = 1;
    }
    m_curAnimIndex = 0;
}

void PetCtrl::PlayMoveAnimation() {
    // The speed is reset on each call, but the state is set only on a change.
    if (m_animator) m_animator->speed = 1;
    if (m_curAnimIndex != 1 && m_animator) m_animator->SetInteger("AnimState", 1);
    m_curAnimIndex = 1;
}
