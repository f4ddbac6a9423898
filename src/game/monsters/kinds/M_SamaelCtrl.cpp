/*
 * Runs a monster with a flame ahead and a spread of five bombs on a cool-down. UpdateBehaviour
 * chooses one of them and starts its animation, whose events light the flame and deliver the
 * attack. The flame strikes by a judged line, while the bombs are launched as objects by the owner
 * alone.
 */
#include "game/monsters/kinds/M_SamaelCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "game/hero/InstantEffectCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_SamaelCtrl);
ZARN_ANIM_EVENT(M_SamaelCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_SamaelCtrl, EndAttack);
ZARN_ANIM_EVENT(M_SamaelCtrl, GenEffect);

using engine::Vector3;

namespace {
// The order matters: StartAttack adds 3 to reach the state, so kFlame plays 3 and kSpread 4, as in
// the clips below.
enum { kFlame, kSpread };
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "Samael",
    AttackClip("Flame", 3, 1.2f, {{0.25f, "GenEffect"}, {0.55f, "ExecuteAttack"}, {1.15f, "EndAttack"}}) + ",\n" +
        AttackClip("Spread", 4, 1.2f, {{0.6f, "ExecuteAttack"}, {1.15f, "EndAttack"}}));
}  // namespace

void M_SamaelCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_SamaelCtrl::PrepareSkill);
}

void M_SamaelCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void M_SamaelCtrl::UpdateBehaviour() {
    if (!ThinkGate(12, 1)) return;
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 12, 3, 5)) return;
    float d = Reach(target);
    // Comes before the flame, which would otherwise take each target nearer than 5 and keep the
    // spread from being used there.
    if (d < 8 && m_skillCD < 0) {
        // The turn must be finished first, because the bombs leave along the facing direction.
        // Until then the cool-down is not drawn.
        if (!StopAndFace(p, 20)) return;
        if (!SendToAll("PrepareSkill")) PrepareSkill();
        m_skillCD = DrawSkillCD(15, 10, 7);
        StartAttack(kSpread);
        return;
    }
    if (d < 5) {
        if (StopAndFace(p, 20)) StartAttack(kFlame);
        return;
    }
    SetDestination(p);
}

void M_SamaelCtrl::StartAttack(int index) { StartAnim(3 + index, index); }

void M_SamaelCtrl::PrepareSkill() {
    if (m_transform) Telegraph("FirePrepare", 1);
}

void M_SamaelCtrl::GenEffect() {
    Sound(SoundType::AttackMage, Pos());
    // Held through a handle: once the flame ends by itself and its pool hands it to someone
    // else, releasing it here leaves that new use alone.
    RecycleDurativeEffect();
    m_durativeEffect = EffectHandle(
        InstantEffectCtrl::GenOne("YellowFire", Pos() + Vector3{0, 1.5f, 0} + Forward() * 3, Forward(), -1));
}

// The line of 6 is longer than the 5 at which the flame is started.
bool M_SamaelCtrl::JudgeAttack(PlayerUnit* u) const { return InLine(u, CirclePos(), Forward(), 6, 1.8f); }

void M_SamaelCtrl::ExecuteAttack() {
    if (m_isDying) return;
    if (m_attackIndex == kFlame) {
        StrikeUnits([&](PlayerUnit* u) { return JudgeAttack(u); }, 1, false);
        return;
    }
    // Copies that do not own the monster stop here, so the five bombs are not launched once per
    // copy.
    if (!IsOwner()) return;
    Sound(SoundType::AttackMage, Pos());
    Vector3 f = Forward(), r = Right();
    // The directions are straight ahead, about 27 degrees to each side (1 across for 2 forward)
    // and 45 degrees to each side. Unit keeps the starting points 1.5 out; f * 2 + r alone is
    // about 2.24 long. The first launch that fails ends the volley.
    for (Vector3 dir : {f, Unit(f * 2 + r), Unit(f * 2 - r), Unit(f + r), Unit(f - r)})
        if (!LaunchBomb("MoveBombFire", Pos() + Vector3{0, 1.5f, 0} + dir * 1.5f, dir, 10, 1)) return;
}

void M_SamaelCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(2, 1.5f);
}
