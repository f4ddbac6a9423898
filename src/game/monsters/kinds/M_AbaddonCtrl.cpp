/*
 * Chooses between three attacks and carries out their hits. UpdateBehaviour evades first, then
 * tries the star if it is off cool-down, then the close attacks, and otherwise walks. StartAttack
 * turns the chosen index into an animation whose events call ExecuteAttack and EndAttack, and
 * ExecuteAttack branches on the same index through m_attackIndex.
 */
#include "game/monsters/kinds/M_AbaddonCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "engine/core/Random.h"

ZARN_REGISTER_BEHAVIOUR(M_AbaddonCtrl);
ZARN_ANIM_EVENT(M_AbaddonCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_AbaddonCtrl, EndAttack);

using engine::Vector3;

namespace {
// The order matters: StartAttack adds 3 to the index, giving states 3, 4 and 5, which have to
// match the Sweep, Nova and Star clips below.
enum { kFan, kNova, kStar };
// Registration happens as a side effect of initialising this constant; its value is not read.
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "Abaddon", AttackClip("Sweep", 3, 1.0f, {{0.45f, "ExecuteAttack"}, {0.95f, "EndAttack"}}) + ",\n" +
                   AttackClip("Nova", 4, 1.2f, {{0.6f, "ExecuteAttack"}, {1.15f, "EndAttack"}}) + ",\n" +
                   AttackClip("Star", 5, 1.4f, {{0.75f, "ExecuteAttack"}, {1.35f, "EndAttack"}}));
}  // namespace

void M_AbaddonCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_AbaddonCtrl::PrepareSkill);
}

void M_AbaddonCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void M_AbaddonCtrl::UpdateBehaviour() {
    if (!ThinkGate(15, 1)) return;
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 12, 3, 5)) return;
    float d = Reach(target);
    if (d < 10 && m_skillCD < 0) {
        // The star covers every side: no turn first.
        Stop();
        if (!SendToAll("PrepareSkill")) PrepareSkill();
        m_skillCD = DrawSkillCD(15, 10, 7);
        StartAttack(kStar);
        return;
    }
    if (d < 1.6f) {
        // The draw gives 0, 1 or 2, so the nova comes one time in three. Nothing starts until
        // StopAndFace returns true, and the monster does not walk meanwhile.
        if (StopAndFace(p, 40)) StartAttack(engine::Random::Range(0, 3) == 0 ? kNova : kFan);
        return;
    }
    SetDestination(p);
}

void M_AbaddonCtrl::StartAttack(int index) { StartAnim(3 + index, index); }

void M_AbaddonCtrl::PrepareSkill() {
    if (m_transform) Telegraph("EarthPrepare", 0.2f);
}

bool M_AbaddonCtrl::JudgeAttackFan(PlayerUnit* u) const { return InFan(u, CirclePos(), Forward(), 80, 1.8f); }

bool M_AbaddonCtrl::JudgeAttackCircle(PlayerUnit* u, Vector3 pos) const { return InCircle(u, pos, 2); }

void M_AbaddonCtrl::ExecuteAttack() {
    if (m_isDying) return;
    Vector3 f = Forward(), r = Right();
    switch (m_attackIndex) {
        case kStar: {
            // The bombs are launched by the owner alone, so the eight are not made again on each
            // copy.
            if (!IsOwner()) return;
            for (Vector3 dir : {f, f + r, r, r - f, -f, -f - r, -r, f - r}) {
                // The diagonals are about 1.41 long before this; at unit length all eight bombs
                // start 2 out from the body.
                dir = Unit(dir);
                // A failed launch gives up the rest of the star.
                if (!LaunchBomb("MoveBombEarth", Pos() + Vector3{0, 1.5f, 0} + dir * 2, dir, 5, 1.6f)) return;
            }
            return;
        }
        case kNova: {
            // Reaches back to its own body; the nova is the only effect shown.
            Vector3 c = Pos() + f * 2;
            Effect("NovaEarth", c);
            Sound(SoundType::FireExplosion, Pos());
            StrikeUnits([&](PlayerUnit* u) { return JudgeAttackCircle(u, c); }, 1.5f, false, false);
            return;
        }
        default: StrikeUnits([&](PlayerUnit* u) { return JudgeAttackFan(u); }, 1, true);
    }
}

void M_AbaddonCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(2, 1.5f);
}
