#include "game/monsters/kinds/M_BanditCtrl.h"

#include <algorithm>

#include "engine/anim/AnimEvents.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/PlayerUnit.h"
#include "game/core/SoundManager.h"

ZARN_REGISTER_BEHAVIOUR(M_BanditCtrl);
ZARN_ANIM_EVENT(M_BanditCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_BanditCtrl, EndAttack);

namespace {
constexpr float kAggroFloor = 12, kAggroDecay = 2;
constexpr float kEvadeThreat = 6, kEvadeCD = 3, kEvadeDis = 5;
constexpr float kReach = 1.1f, kTurnAngle = 10;
constexpr float kBusyTime = 6, kRecoveryTime = 2;
}  // namespace

void M_BanditCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void M_BanditCtrl::UpdateBehaviour() {
    if (m_battleJugeDis > kAggroFloor) m_battleJugeDis -= kAggroDecay * engine::Time::deltaTime;
    else m_battleJugeDis = kAggroFloor;
    if (engine::Time::frameCount % m_updateInteval != 0) return;
    PlayerUnit* target = GetAttackTarget();
    if (!target) {
        PlayIdleAnimation();
        return;
    }
    engine::Vector3 p = target->GetTransform()->position();
    if (m_evadeCD <= 0 && m_arrowEvade >= kEvadeThreat) {
        StartEvadeArrow(p, kEvadeCD, kEvadeDis);
        return;
    }
    float d = engine::Vector3::Distance(m_transform->position(), p) - target->GetRadius();
    if (d < kReach) {
        if (m_navAgent && m_navAgent->enabled()) m_navAgent->SetDestination(m_transform->position());
        if (GetAngle(p) > kTurnAngle) {
            StartRotate(p - m_transform->position());
            return;
        }
        StartAttack();
        return;
    }
    SetDestination(p);
}

void M_BanditCtrl::StartAttack() {
    m_curAnimIndex = -1;
    m_attackTime = kBusyTime;
    m_attackIndex = engine::Random::Range(0, 2);
    SetAnimState(m_attackIndex == 0 ? 3 : 4);
    SetAnimSpeed(1);
}

void M_BanditCtrl::ExecuteAttack() {
    if (m_isDying) return;
    // By index: a unit's hit handling may refill the shared list.
    const std::vector<PlayerUnit*>& units = GlobalCtrl::GetListPlayerUnit();
    for (size_t i = 0; i < units.size(); ++i) {
        if (m_attackIndex == 0) JudgeAttack1(units[i]);
        else JudgeAttack2(units[i]);
    }
}

void M_BanditCtrl::JudgeAttack1(PlayerUnit* playerUnit) {
    if (GlobalCtrl::JudgeInLineRange(playerUnit->GetTransform()->position(), playerUnit->GetRadius(),
                                     m_transformCircle->position(), m_transform->forward(), 1.4f, 0.2f))
        ApplyHit(playerUnit, 1);
}

void M_BanditCtrl::JudgeAttack2(PlayerUnit* playerUnit) {
    if (GlobalCtrl::JudgeInFanRange(playerUnit->GetTransform()->position(), playerUnit->GetRadius(),
                                    m_transformCircle->position(), m_transform->forward(), 70, 1.4f))
        ApplyHit(playerUnit, 1);
}

void M_BanditCtrl::ApplyHit(PlayerUnit* playerUnit, float factor) {
    SoundManager::Play3D(SoundType::ArrowHit, playerUnit->GetTransform()->position(), 1);
    GenHitEffect(playerUnit);
    float attack = GetAttackVal(false) * factor;
    float rebound = playerUnit->BeAttack(m_monster->m_battleAttribute, attack, m_monster->m_info.m_poisonDamage);
    if (rebound > 1) ReduceHP(rebound, true, true, false);
}

void M_BanditCtrl::EndAttack() {
    if (m_isDying) return;
    m_attackTime = kRecoveryTime;
    SetAnimState(0);
    SetAnimSpeed(1);
}
