/*
 * Runs a monster with a close blow and two skills, a fire slash and a spray, that share one
 * cool-down. UpdateBehaviour tries to evade first, then the skill, then the blow, and walks on if
 * none applies. The animation's events later call GenEffect, ExecuteAttack and EndAttack, which
 * work from the attack type chosen at the start.
 */
#include "game/monsters/kinds/M_OxDemonKingCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "engine/core/Random.h"
#include "game/core/CameraCtrl.h"
#include "game/hero/InstantEffectCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_OxDemonKingCtrl);
ZARN_ANIM_EVENT(M_OxDemonKingCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_OxDemonKingCtrl, EndAttack);
ZARN_ANIM_EVENT(M_OxDemonKingCtrl, GenEffect);

using engine::Vector3;

namespace {
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "OxDemonKing",
    AttackClip("Blow", 3, 1.0f, {{0.45f, "ExecuteAttack"}, {0.95f, "EndAttack"}}) + ",\n" +
        AttackClip("Slash", 4, 1.4f, {{0.8f, "ExecuteAttack"}, {1.35f, "EndAttack"}}) + ",\n" +
        AttackClip("Spray", 5, 1.8f, {{0.3f, "GenEffect"}, {0.9f, "ExecuteAttack"}, {1.75f, "EndAttack"}}));
}  // namespace

void M_OxDemonKingCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_OxDemonKingCtrl::PrepareSkill);
    BindFromRunner(net, "PrepareSkill2", &M_OxDemonKingCtrl::PrepareSkill2);
}

void M_OxDemonKingCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void M_OxDemonKingCtrl::UpdateBehaviour() {
    if (!ThinkGate(15, 0.5f)) return;
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 8, 3, 5)) return;
    float d = Reach(target);
    // Tested before the blow, since a target within 2.5 meets both conditions and a skill that is
    // due must win.
    if (d < 6 && m_skillCD < 0) {
        // Until the turn is done nothing else happens: no telegraph is shown and no cool-down is
        // spent, and a later think tries again.
        if (!StopAndFace(p, 15)) return;
        if (!SendToAll("PrepareSkill")) PrepareSkill();
        m_skillCD = DrawSkillCD(12, 10, 7);
        // Gives 1 (slash) or 2 (spray), as the upper bound is left out.
        int type = engine::Random::Range(1, 3);
        // For the spray the first test fails, so nothing is sent and no fan is drawn. For the
        // slash the direct call is made only when SendToAll returns false.
        if (type == 1 && !SendToAll("PrepareSkill2")) PrepareSkill2();
        StartAttack(type);
        return;
    }
    if (d < 2.5f) {
        if (StopAndFace(p, 10)) StartAttack(0);
        return;
    }
    SetDestination(p);
}

// Types 0, 1 and 2 play states 3, 4 and 5, in the order the clips are registered.
void M_OxDemonKingCtrl::StartAttack(int type) { StartAnim(3 + type, type); }

void M_OxDemonKingCtrl::PrepareSkill() {
    if (m_transform) Telegraph("EarthPrepare", 0.2f);
}

void M_OxDemonKingCtrl::PrepareSkill2() {
    // Uses the same centre and radius of 7 as JudgeAttackFan, so a change to one must be made to
    // the other or the mark will mislead.
    if (m_transform) ShowSkillRange(true, 7, CirclePos());
}

bool M_OxDemonKingCtrl::JudgeAttackFan(PlayerUnit* u) const { return InFan(u, CirclePos(), Forward(), 90, 7); }

bool M_OxDemonKingCtrl::JudgeAttackLine(PlayerUnit* u) const {
    // The blow and the spray both leave its own body, not the hit circle.
    return m_attackIndex == 2 ? InLine(u, Pos(), Forward(), 7, 2) : InLine(u, Pos(), Forward(), 3, 0.6f);
}

void M_OxDemonKingCtrl::GenEffect() {
    // Lets go of an earlier spray before its handle is overwritten.
    RecycleDurativeEffect();
    m_durativeEffect = EffectHandle(InstantEffectCtrl::GenBreath("SprayPhysic", Pos() + Vector3{0, 1.5f, 0} + Forward() * 2,
                                                    Forward(), 1.2f));
    Sound(SoundType::AttackMage, Pos());
}

void M_OxDemonKingCtrl::ExecuteAttack() {
    // Done before the dying test, so the red fan does not outlive a monster killed while casting.
    RecycleSkillRange();
    if (m_isDying) return;
    if (m_attackIndex == 1) {
        CameraCtrl::Shake(0.5f, 0);
        EffectFacing("FireSlash", Pos(), Forward());
        Sound(SoundType::FireExplosion, Pos());
        StrikeUnits([&](PlayerUnit* u) { return JudgeAttackFan(u); }, 2, false);
        return;
    }
    StrikeUnits([&](PlayerUnit* u) { return JudgeAttackLine(u); }, 1, m_attackIndex == 0);
}

void M_OxDemonKingCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(2, 1.5f);
}
