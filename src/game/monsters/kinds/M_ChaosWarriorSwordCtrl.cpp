/*
 * Runs the chaos swordsman, who closes to 1.5 and then draws one of three swings. The drawn index
 * selects both the animation and, when the clip's event fires, the matching hit shape. Below the
 * HP threshold a fourth index plays the rage clip, whose event enters the phase instead of
 * striking.
 */
#include "game/monsters/kinds/M_ChaosWarriorSwordCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "engine/core/Random.h"

ZARN_REGISTER_BEHAVIOUR(M_ChaosWarriorSwordCtrl);
ZARN_ANIM_EVENT(M_ChaosWarriorSwordCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_ChaosWarriorSwordCtrl, EndAttack);

namespace {
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "ChaosWarriorSword",
    AttackClip("Thrust", 3, 1.0f, {{0.45f, "ExecuteAttack"}, {0.95f, "EndAttack"}}) + ",\n" +
        AttackClip("Sweep", 4, 1.0f, {{0.45f, "ExecuteAttack"}, {0.95f, "EndAttack"}}) + ",\n" +
        AttackClip("Whirl", 5, 1.1f, {{0.55f, "ExecuteAttack"}, {1.05f, "EndAttack"}}) + ",\n" +
        AttackClip("Rage", 7, 1.6f, {{0.8f, "ExecuteAttack"}, {1.55f, "EndAttack"}}));
// One past the three swings, so the draw in StartAttack must not reach it.
constexpr int kPhaseIndex = 3;
}

void M_ChaosWarriorSwordCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void M_ChaosWarriorSwordCtrl::UpdateBehaviour() {
    if (!ThinkGate(15, 1)) return;
    if (!m_startSkill && m_hp < m_hpLimit * kShare35) {
        StartSkill();
        return;
    }
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    engine::Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 12, 3, 5)) return;
    // Each swing's shape reaches past this 1.5: the thrust 1.8, the sweep 1.7 and the whirl 1.6
    // plus the unit's radius.
    if (Reach(target) < 1.5f) {
        if (StopAndFace(p, 20)) StartAttack();
        return;
    }
    SetDestination(p);
}

void M_ChaosWarriorSwordCtrl::StartSkill() { StartPhaseIfDue(kShare35, 7, kPhaseIndex); }

void M_ChaosWarriorSwordCtrl::StartAttack() {
    // Index and state move together: 1 plays state 3 + 1 = 4, the Sweep clip, and is later judged
    // as the fan. A new swing needs its clip, its state and its branch in ExecuteAttack added in
    // step.
    int index = engine::Random::Range(0, 3);
    StartAnim(3 + index, index);
}

bool M_ChaosWarriorSwordCtrl::JudgeAttackLine(PlayerUnit* u) const { return InLine(u, CirclePos(), Forward(), 1.8f, 0.3f); }

bool M_ChaosWarriorSwordCtrl::JudgeAttackFan(PlayerUnit* u) const { return InFan(u, CirclePos(), Forward(), 40, 1.7f); }

// A unit of radius 0.4 is struck while its centre is within 2.0, in front or behind.
bool M_ChaosWarriorSwordCtrl::JudgeAttackCircle(PlayerUnit* u) const {
    // Measured from its own body, the unit's radius added.
    return InCircle(u, Pos(), 1.6f + u->GetRadius());
}

void M_ChaosWarriorSwordCtrl::ExecuteAttack() {
    if (m_isDying) return;
    if (m_attackIndex == kPhaseIndex) {
        EnterPhase();
        return;
    }
    // Taken at the hit, so the swing uses the phase the swordsman is in when the blow lands.
    float factor = Factor(1, 1.5f);
    if (m_attackIndex == 0) StrikeUnits([&](PlayerUnit* u) { return JudgeAttackLine(u); }, factor, true);
    else if (m_attackIndex == 1) StrikeUnits([&](PlayerUnit* u) { return JudgeAttackFan(u); }, factor, true);
    else StrikeUnits([&](PlayerUnit* u) { return JudgeAttackCircle(u); }, factor, true);
}

void M_ChaosWarriorSwordCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(2, 1.5f);
}
