/*
 * Runs a melee boss that evades, casts a skill, sweeps or walks, in that order of preference.
 * Update lowers the ring timer and lets UpdateBehaviour choose when the gate is open. StartAttack
 * plays a clip whose events call ExecuteAttack for the blow and then EndAttack for the recovery.
 * ExecuteAttack switches on m_attackIndex, so index, AnimState and clip have to agree.
 */
#include "game/monsters/kinds/M_DemonGeneralCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "engine/core/Time.h"
#include "game/core/CameraCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_DemonGeneralCtrl);
ZARN_ANIM_EVENT(M_DemonGeneralCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_DemonGeneralCtrl, EndAttack);

using engine::Vector3;

namespace {
// The order matters: StartAttack adds 3 to get the AnimState, so 0, 1 and 2 must stay in step with
// Sweep (3), Cleave (4) and Ring (5) below.
enum { kFan, kCleave, kRing };
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "DemonGeneral",
    AttackClip("Sweep", 3, 1.0f, {{0.45f, "ExecuteAttack"}, {0.95f, "EndAttack"}}) + ",\n" +
        AttackClip("Cleave", 4, 1.4f, {{0.8f, "ExecuteAttack"}, {1.35f, "EndAttack"}}) + ",\n" +
        AttackClip("Ring", 5, 1.4f, {{0.8f, "ExecuteAttack"}, {1.35f, "EndAttack"}}));
}  // namespace

void M_DemonGeneralCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_DemonGeneralCtrl::PrepareSkill);
}

void M_DemonGeneralCtrl::Update() {
    // Counts down outside RunGate and ThinkGate, so time in which it cannot act still brings the
    // next ring nearer.
    if (m_skillCircleCD > 0) m_skillCircleCD -= engine::Time::deltaTime;
    FollowRing();
    if (RunGate()) UpdateBehaviour();
}

void M_DemonGeneralCtrl::UpdateBehaviour() {
    if (!ThinkGate(15, 1)) return;
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 8, 3, 5)) return;
    float d = Reach(target);
    // Tested before the sweep, so a skill that is due wins even when the target stands within 2.3.
    if (d < 12 && m_skillCD < 0) {
        // Until the turn is done this leaves with the cool-down unspent, so the cast is tried
        // again at a later think step.
        if (!StopAndFace(p, 30)) return;
        if (!SendToAll("PrepareSkill")) PrepareSkill();
        m_skillCD = DrawSkillCD(15, 10, 7);
        // The ring goes first whenever its own timer has run out. A skill due 15 s after a ring
        // finds about 10 s left and cleaves instead.
        if (m_skillCircleCD <= 0) {
            m_skillCircleCD = 25;
            StartAttack(kRing);
        } else {
            StartAttack(kCleave);
        }
        return;
    }
    if (d < 2.3f) {
        if (StopAndFace(p, 10)) StartAttack(kFan);
        return;
    }
    SetDestination(p);
}

void M_DemonGeneralCtrl::StartAttack(int index) { StartAnim(3 + index, index); }

void M_DemonGeneralCtrl::PrepareSkill() {
    if (m_transform) Telegraph("EarthPrepare", 0.2f);
}

bool M_DemonGeneralCtrl::JudgeAttackFan(PlayerUnit* u) const {
    // Its sweep comes from the right: the fan points 45 degrees right of forward.
    return InFan(u, CirclePos(), Unit(Forward() + Right()), 80, 2.5f);
}

bool M_DemonGeneralCtrl::JudgeAttackLine(PlayerUnit* u, Vector3 forward) const { return InLine(u, CirclePos(), forward, 15, 1); }

void M_DemonGeneralCtrl::ExecuteAttack() {
    if (m_isDying) return;
    switch (m_attackIndex) {
        case kRing: CastRing("RotateBombEarth", 2, 10); return;
        case kCleave: {
            CameraCtrl::Shake(0.5f, 0);
            Sound(SoundType::FireExplosion, Pos());
            // Facing is read when the blow lands, not when the clip starts. Two parts forward to
            // one part sideways leans about 27 degrees, so the outer lines lie some 53 degrees
            // apart.
            Vector3 f = Forward(), r = Right();
            // One line after another: a unit where two overlap is struck twice.
            for (Vector3 dir : {f, Unit(f * 2 + r), Unit(f * 2 - r)}) {
                EffectFacing("EarthCleave", Pos(), dir);
                StrikeUnits([&](PlayerUnit* u) { return JudgeAttackLine(u, dir); }, 2, false);
            }
            return;
        }
        default: StrikeUnits([&](PlayerUnit* u) { return JudgeAttackFan(u); }, 1, true);
    }
}

void M_DemonGeneralCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(1, 0.7f);
}
