/*
 * Runs the chaos spearman: approach, stop within 2, strike the ground, recover, with one change
 * into the enraged phase at low HP. The damage is centred on the spear's base point rather than on
 * the body, so FindPoints must have run before the first ExecuteAttack.
 */
#include "game/monsters/kinds/M_ChaosWarriorSpearCtrl.h"

#include "engine/anim/AnimEvents.h"

ZARN_REGISTER_BEHAVIOUR(M_ChaosWarriorSpearCtrl);
ZARN_ANIM_EVENT(M_ChaosWarriorSpearCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_ChaosWarriorSpearCtrl, EndAttack);

namespace {
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "ChaosWarriorSpear",
    AttackClip("Thrust", 3, 1.2f, {{0.6f, "ExecuteAttack"}, {1.15f, "EndAttack"}}) + ",\n" +
        AttackClip("Rage", 7, 1.6f, {{0.8f, "ExecuteAttack"}, {1.55f, "EndAttack"}}));
constexpr int kPhaseIndex = 1;
}

void M_ChaosWarriorSpearCtrl::FindPoints() {
    // Repeated calls keep the point already found.
    if (!m_transformBase) m_transformBase = Point("Base", {0, 0, 1.4f});
}

void M_ChaosWarriorSpearCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void M_ChaosWarriorSpearCtrl::UpdateBehaviour() {
    if (!ThinkGate(15, 1)) return;
    // Rage takes precedence over targets and evasion, and the return holds back ordinary attacks
    // until m_startSkill is set.
    if (!m_startSkill && m_hp < m_hpLimit * kShare35) {
        StartSkill();
        return;
    }
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    engine::Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 12, 3, 5)) return;
    if (Reach(target) < 2) {
        if (StopAndFace(p, 20)) StartAttack();
        return;
    }
    SetDestination(p);
}

void M_ChaosWarriorSpearCtrl::StartSkill() { StartPhaseIfDue(kShare35, 7, kPhaseIndex); }

// The index is set to 0 explicitly; left at kPhaseIndex after the rage clip, it would make the
// next thrust enter the phase again.
void M_ChaosWarriorSpearCtrl::StartAttack() { StartAnim(3, 0); }

void M_ChaosWarriorSpearCtrl::ExecuteAttack() {
    if (m_isDying) return;
    if (m_attackIndex == kPhaseIndex) {
        EnterPhase();
        return;
    }
    // Read once, so that the nova and the damage circle share one centre even though the spear
    // moves with the animation.
    engine::Vector3 base = m_transformBase->position();
    Effect("NovaLightning", base);
    Sound(SoundType::FireExplosion, Pos());
    // Every unit whose centre is near the spear's point, whatever its size; the nova is
    // the only effect shown.
    StrikeUnits([&](PlayerUnit* u) { return InCircle(u, base, 2); }, Factor(1, 1.5f), false, false);
}

void M_ChaosWarriorSpearCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(2, 1.5f);
}
