/*
 * Runs a monster with a close sweep, a long cleave on a cool-down and a single change of phase at
 * half HP. UpdateBehaviour looks at the phase first, then evasion, the cleave and the sweep, and
 * otherwise walks to the target. Each move starts an animation whose events call ExecuteAttack,
 * which selects the effect by m_attackIndex, and then EndAttack.
 */
#include "game/monsters/kinds/M_SkeletonGeneralCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "game/core/CameraCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_SkeletonGeneralCtrl);
ZARN_ANIM_EVENT(M_SkeletonGeneralCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_SkeletonGeneralCtrl, EndAttack);

using engine::Vector3;

namespace {
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "SkeletonGeneral",
    AttackClip("Sweep", 3, 1.0f, {{0.45f, "ExecuteAttack"}, {0.95f, "EndAttack"}}) + ",\n" +
        AttackClip("Cleave", 4, 1.3f, {{0.7f, "ExecuteAttack"}, {1.25f, "EndAttack"}}) + ",\n" +
        AttackClip("Rage", 7, 1.6f, {{0.8f, "ExecuteAttack"}, {1.55f, "EndAttack"}}));
// The phase has index 2 but plays state 7, so its state cannot be worked out as 3 plus the index.
constexpr int kPhaseIndex = 2;
constexpr double kShare = 0.5;
}  // namespace

void M_SkeletonGeneralCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_SkeletonGeneralCtrl::PrepareSkill);
}

void M_SkeletonGeneralCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void M_SkeletonGeneralCtrl::UpdateBehaviour() {
    if (!ThinkGate(15, 0.5f)) return;
    // Strictly below half: with a limit of 100, 50 does not start the phase and 49 does. It needs
    // no target and takes up the whole think.
    if (!m_startSkill && m_hp < m_hpLimit * kShare) {
        StartSkill();
        return;
    }
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 12, 3, 5)) return;
    float d = Reach(target);
    if (d < 12 && m_skillCD < 0) {
        // Turning comes before the telegraph and the new cool-down, so a monster still turning
        // loses nothing and tries again.
        if (!StopAndFace(p, 15)) return;
        if (!SendToAll("PrepareSkill")) PrepareSkill();
        m_skillCD = DrawSkillCD(15, 10, 7);
        StartAttack(true);
        return;
    }
    if (d < 2) {
        if (StopAndFace(p, 20)) StartAttack(false);
        return;
    }
    SetDestination(p);
}

// Hands over the same share that UpdateBehaviour tests, along with the state and index of the Rage
// clip.
void M_SkeletonGeneralCtrl::StartSkill() { StartPhaseIfDue(kShare, 7, kPhaseIndex); }

// The cleave is state 4 with index 1 and the sweep state 3 with index 0; ExecuteAttack relies on
// these indices.
void M_SkeletonGeneralCtrl::StartAttack(bool isRange) { StartAnim(isRange ? 4 : 3, isRange ? 1 : 0); }

void M_SkeletonGeneralCtrl::PrepareSkill() {
    if (m_transform) Telegraph("EarthPrepare", 0.2f);
}

// Reaches 2.6, a little beyond the 2 at which the sweep is started.
bool M_SkeletonGeneralCtrl::JudgeAttack1(PlayerUnit* u) const { return InFan(u, CirclePos(), Forward(), 80, 2.6f); }

// Runs 15 from the hit circle, though the cleave is started only nearer than 12.
bool M_SkeletonGeneralCtrl::JudgeAttack2(PlayerUnit* u) const { return InLine(u, CirclePos(), Forward(), 15, 1); }

void M_SkeletonGeneralCtrl::ExecuteAttack() {
    // Clears the ground mark even when the dying test below stops the blow.
    RecycleSkillRange();
    if (m_isDying) return;
    // The phase clip deals no blow; its event only enters the phase.
    if (m_attackIndex == kPhaseIndex) {
        EnterPhase();
        return;
    }
    if (m_attackIndex == 1) {
        CameraCtrl::Shake(0.5f, 0);
        EffectFacing("ShadowCleave", Pos() + Vector3{0, 0.5f, 0}, Forward());
        Sound(SoundType::FireExplosion, Pos());
        StrikeUnits([&](PlayerUnit* u) { return JudgeAttack2(u); }, Factor(2, 3), false);
        return;
    }
    StrikeUnits([&](PlayerUnit* u) { return JudgeAttack1(u); }, Factor(1, 1.5f), true);
}

void M_SkeletonGeneralCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(1.5f, 1);
}
