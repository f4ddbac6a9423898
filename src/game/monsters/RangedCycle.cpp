/*
 * Carries a shooting monster from its think step to the projectile. Update hands over to
 * UpdateBehaviour, which relaxes the aggro distance and then, on think frames, settles on one
 * action: idle, evade, walk, turn or attack. SendAim comes before StartAttack there; the attack
 * animation later raises ExecuteAttack, which fires along the aim in m_tmpVec, and EndAttack,
 * which sets the recovery time.
 */
#include "game/monsters/RangedCycle.h"

#include "engine/anim/AnimEvents.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/content/Monster.h"
#include "game/core/PlayerUnit.h"
#include "game/core/SoundManager.h"
#include "game/player/Player.h"
#include "game/projectiles/BulletCtrl.h"
#include "game/projectiles/MageBulletCtrl.h"

using engine::Vector3;

ZARN_ANIM_EVENT(RangedCycleCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(RangedCycleCtrl, EndAttack);

namespace {
constexpr float kBusyTime = 6;
constexpr float kArrowFlight = 20, kArrowSpread = 0.5f;
constexpr float kClearShotDis = 3;  // nearer than this a monster shoots through scenery
}  // namespace

void FireMageBullet(CommonMonsterCtrl& shooter, Vector3 dir, float muzzle, float flight, float factor) {
    if (!shooter.m_monster) return;
    const Monster& m = *shooter.m_monster;
    MageBulletCtrl* ball =
        MageBulletCtrl::GetOne(m.m_battleAttribute, shooter.GetAttackVal(false) * factor, m.m_info.m_poisonDamage, 2);
    if (!ball) return;
    ball->m_monsterShooter.Reset(&shooter);
    Vector3 start = shooter.transform().position() + Vector3{0, 1, 0} + dir * muzzle;
    ball->StartMove(start, start + dir * flight);
}

void RangedCycleCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void RangedCycleCtrl::UpdateBehaviour() {
    // Runs ahead of the think gate because deltaTime covers a single frame. With floor 12 and
    // decay 5, a distance raised to 20 is back after 1.6 s; a step that lands below the floor is
    // set to it on the next frame.
    if (m_battleJugeDis > m_record.aggroFloor) m_battleJugeDis -= m_record.aggroDecay * engine::Time::deltaTime;
    else m_battleJugeDis = m_record.aggroFloor;
    if (engine::Time::frameCount % m_updateInteval != 0) return;
    PlayerUnit* target = GetAttackTarget();
    if (!target) {
        PlayIdleAnimation();
        return;
    }
    Vector3 p = target->GetTransform()->position();
    if (m_evadeCD <= 0 && m_arrowEvade >= m_record.evadeThreat) {
        StartEvadeArrow(p, m_record.evadeCD, m_record.evadeDis);
        return;
    }
    Vector3 pos = m_transform->position();
    float d = Vector3::Distance(pos, p);  // centre to centre: a large target is shot from as far
    if (d >= m_record.range) {
        SetDestination(p);
        return;
    }
    // HasObstacle comes last in the test, so it is not asked for kinds without lineOfFire or
    // within 3 units.
    if (m_record.lineOfFire && d > kClearShotDis && HasObstacle(p)) {
        StartEvadeArrow(p, 2, 6);
        return;
    }
    // Taking its own position as destination ends the walk begun in an earlier step.
    if (m_navAgent && m_navAgent->enabled()) m_navAgent->SetDestination(pos);
    if (GetAngle(p) > m_record.turnAngle) {
        StartRotate(p - pos);
        return;
    }
    SendAim(p);
    StartAttack(d);
}

void RangedCycleCtrl::StartAttack(float d) {
    m_curAnimIndex = -1;
    // Stands until EndAttack replaces it with the recovery.
    m_attackTime = kBusyTime;
    SetAnimState(ChooseAttack(d));
    SetAnimSpeed(1);
}

void RangedCycleCtrl::ExecuteAttack(int type) {
    // The projectile is a network object: only the running copy makes it.
    if (!IsOwner() || m_isDying) return;
    SoundManager::Play3D(m_record.archerSound ? SoundType::AttackArcher : SoundType::AttackMage, m_transform->position(),
                         1);
    Shoot(type);
}

void RangedCycleCtrl::Shoot(int /*type*/) {
    if (m_record.arrow) FireArrow();
    else FireMageBullet(*this, m_tmpVec, m_record.muzzle, m_record.flight, 1);
}

void RangedCycleCtrl::FireArrow() {
    // The muzzle follows the facing, the flight the aim, missing it sideways by up to half a
    // unit at 20.
    Vector3 start = m_transform->position() + Vector3{0, 1, 0} + m_transform->forward() * m_record.muzzle;
    Vector3 vec = m_tmpVec * kArrowFlight + m_transform->right() * engine::Random::Range(-kArrowSpread, kArrowSpread);
    BulletCtrl* arrow = BulletCtrl::GetOne(object(), m_monster->m_battleAttribute, GetAttackVal(false),
                                           m_monster->m_info.m_poisonDamage, 2, 0);
    if (!arrow) return;
    arrow->m_monsterShooter.Reset(this);
    // From here on m_tmpVec holds the whole flight vector, about 20 times the aim, and no longer
    // the direction.
    m_tmpVec = vec;
    arrow->StartMove(start, vec, kArrowFlight);
}

void RangedCycleCtrl::EndAttack() {
    if (m_isDying) return;
    m_attackTime = Player::m_difficulty > GameDifficulty::Normal ? m_record.recoveryHard : m_record.recovery;
    SetAnimState(0);
    SetAnimSpeed(1);
}
