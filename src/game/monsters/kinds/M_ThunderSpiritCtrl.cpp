/*
 * Runs a spirit that evades, casts a ring of bombs when its skill is due, cleaves when near and
 * otherwise closes in. UpdateBehaviour makes at most one of those choices per thought; StartAttack
 * then plays a clip whose events call ExecuteAttack and EndAttack. m_attackIndex tells
 * ExecuteAttack which attack is under way.
 */
#include "game/monsters/kinds/M_ThunderSpiritCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "engine/core/Random.h"
#include "game/core/CameraCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_ThunderSpiritCtrl);
ZARN_ANIM_EVENT(M_ThunderSpiritCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_ThunderSpiritCtrl, EndAttack);

using engine::Vector3;

namespace {
// The order is tied to the clips: StartAttack plays state 3 plus the index, so kCleave is 3 and
// kRing is 4.
enum { kCleave, kRing };
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "ThunderSpirit", AttackClip("Cleave", 3, 1.1f, {{0.5f, "ExecuteAttack"}, {1.05f, "EndAttack"}}) + ",\n" +
                         AttackClip("Ring", 4, 1.4f, {{0.8f, "ExecuteAttack"}, {1.35f, "EndAttack"}}));
}  // namespace

void M_ThunderSpiritCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_ThunderSpiritCtrl::PrepareSkill);
}

void M_ThunderSpiritCtrl::Update() {
    // Stands before the gate so that the ring is followed even on frames where RunGate holds the
    // thinking back.
    FollowRing();
    if (RunGate()) UpdateBehaviour();
}

void M_ThunderSpiritCtrl::UpdateBehaviour() {
    if (!ThinkGate(15, 1)) return;
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 8, 3, 5)) return;
    if (m_skillCD < 0) {
        // Every skill is the ring, cast at once at any distance.
        Stop();
        // When SendToAll returns false, the telegraph is still shown here by a direct call.
        if (!SendToAll("PrepareSkill")) PrepareSkill();
        m_skillCD = DrawSkillCD(25, 20, 15);
        StartAttack(kRing);
        return;
    }
    if (Reach(target) < 8) {
        // Within 8 the spirit does not walk on: while StopAndFace returns false it waits for a
        // later thought.
        if (StopAndFace(p, 10)) StartAttack(kCleave);
        return;
    }
    SetDestination(p);
}

void M_ThunderSpiritCtrl::StartAttack(int index) { StartAnim(3 + index, index); }

void M_ThunderSpiritCtrl::PrepareSkill() {
    if (m_transform) Telegraph("EarthPrepare", 0.2f);
}

bool M_ThunderSpiritCtrl::JudgeAttackLine(PlayerUnit* u) const { return InLine(u, CirclePos(), Forward(), 15, 1); }

void M_ThunderSpiritCtrl::ExecuteAttack() {
    if (m_isDying) return;
    if (m_attackIndex == kRing) {
        CastRing("RotateBombThunder", 1.5f, engine::Random::Range(8.0f, 12.0f));
        return;
    }
    CameraCtrl::Shake(0.2f, 0);
    Sound(SoundType::FireExplosion, Pos());
    EffectFacing("LightningCleave", Pos(), Forward());
    StrikeUnits([&](PlayerUnit* u) { return JudgeAttackLine(u); }, 1.5f, false);
}

void M_ThunderSpiritCtrl::EndAttack() {
    if (m_isDying) return;
    // One draw serves both numbers and keeps them 1 apart: 3.4 gives 3.4 and 2.4.
    float rest = engine::Random::Range(3.0f, 4.0f);
    Recover(rest, rest - 1);
}
