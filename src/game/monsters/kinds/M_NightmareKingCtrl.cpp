/*
 * Runs a monster that bites, breathes fire, cleaves in eight directions and rages once its HP runs
 * low. Update lets UpdateBehaviour choose a move when the gates open, and the choice starts an
 * animation. The timed events in the clips registered below then call GenEffect, ExecuteAttack and
 * EndAttack. ExecuteAttack picks the blow by m_attackIndex, so the attack indices, the states and
 * the clips have to be changed together.
 */
#include "game/monsters/kinds/M_NightmareKingCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "engine/core/Random.h"
#include "game/core/CameraCtrl.h"
#include "game/hero/InstantEffectCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_NightmareKingCtrl);
ZARN_ANIM_EVENT(M_NightmareKingCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_NightmareKingCtrl, EndAttack);
ZARN_ANIM_EVENT(M_NightmareKingCtrl, GenEffect);

using engine::Vector3;

namespace {
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "NightmareKing",
    AttackClip("Bite", 3, 1.0f, {{0.45f, "ExecuteAttack"}, {0.95f, "EndAttack"}}) + ",\n" +
        AttackClip("Breath", 4, 1.6f, {{0.3f, "GenEffect"}, {0.8f, "ExecuteAttack"}, {1.55f, "EndAttack"}}) + ",\n" +
        AttackClip("Cleave", 5, 1.4f, {{0.8f, "ExecuteAttack"}, {1.35f, "EndAttack"}}) + ",\n" +
        AttackClip("Rage", 6, 1.6f, {{0.8f, "ExecuteAttack"}, {1.55f, "EndAttack"}}));
// Indices 0 and 1 are the bite and the breath. Index 2 leads to state 5 (Cleave) and index 3 to
// state 6 (Rage).
constexpr int kSkillIndex = 2, kPhaseIndex = 3;
}

void M_NightmareKingCtrl::FindPoints() {
    if (!m_transformHead) m_transformHead = Point("Head", {0, 1.7f, 0.5f});
    if (!m_transformJaw) m_transformJaw = Point("Jaw", {0, 1.5f, 1.1f});
}

void M_NightmareKingCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_NightmareKingCtrl::PrepareSkill);
}

void M_NightmareKingCtrl::Update() {
    // Runs ahead of the gate, so a spray keeps following the jaw in frames where no decision is
    // made.
    if (!m_isDying) UpdateEffectPosition();
    if (RunGate()) UpdateBehaviour();
}

void M_NightmareKingCtrl::UpdateEffectPosition() {
    InstantEffectCtrl* e = m_durativeEffect.Get();
    if (!e || !m_transformJaw) return;
    e->transform().SetPosition(m_transformJaw->position());
    Vector3 dir = m_transformJaw->position() - m_transformHead->position();
    // A direction of almost no length has no rotation to look along, so the spray then keeps its
    // last one.
    if (dir.SqrMagnitude() > 1e-10f) e->transform().SetRotation(engine::Quaternion::LookRotation(dir));
}

void M_NightmareKingCtrl::UpdateBehaviour() {
    if (!ThinkGate(12, 5)) return;
    // Tested before a target is sought, so the rage can start with no player about.
    if (!m_startSkill && m_hp < m_hpLimit * kShare35) {
        Stop();
        StartAttack(kPhaseIndex);
        return;
    }
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 10, 2, 5)) return;
    float d = Reach(target);
    if (d < 10 && m_skillCD < 0) {
        // The eight lines cover every side: no turn first.
        Stop();
        // When SendToAll returns false the telegraph is run directly on this copy.
        if (!SendToAll("PrepareSkill")) PrepareSkill();
        m_skillCD = DrawSkillCD(15, 10, 7);
        StartAttack(kSkillIndex);
        return;
    }
    if (d < 2) {
        // The upper bound is left out, so the draw gives 0 (bite) or 1 (breath) and cannot reach
        // the skill index.
        if (StopAndFace(p, 15)) StartAttack(engine::Random::Range(0, 2));
        return;
    }
    SetDestination(p);
}

void M_NightmareKingCtrl::StartAttack(int index) {
    static const int kStates[] = {3, 4, 5, 6};
    StartAnim(kStates[index], index);
}

void M_NightmareKingCtrl::PrepareSkill() {
    if (m_transform) Telegraph("EarthPrepare", 0.2f);
}

bool M_NightmareKingCtrl::JudgeAttack(PlayerUnit* u, Vector3 forward) const { return InLine(u, CirclePos(), forward, 15, 1.5f); }

bool M_NightmareKingCtrl::JudgeAttackRange(Vector3 forward, PlayerUnit* u) const { return InLine(u, Pos(), forward, 2.8f, 1); }

void M_NightmareKingCtrl::GenEffect() {
    Vector3 dir = m_transformJaw->position() - m_transformHead->position();
    RecycleDurativeEffect();
    m_durativeEffect = EffectHandle(InstantEffectCtrl::GenBreath("SprayFireSmall", m_transformJaw->position(), dir, 1));
}

void M_NightmareKingCtrl::ExecuteAttack() {
    // Comes before the dying test, so a ground mark is taken away even if the monster dies in
    // mid-swing.
    RecycleSkillRange();
    if (m_isDying) return;
    switch (m_attackIndex) {
        case kPhaseIndex: EnterPhase(); return;
        case kSkillIndex: {
            CameraCtrl::Shake(0.5f, 0);
            Sound(SoundType::FireExplosion, Pos());
            Vector3 f = Forward(), r = Right();
            // Forward and right are at right angles, so their sums fill in the diagonals 45
            // degrees apart. A sum such as f + r is about 1.41 long, hence the Unit call. Each
            // line strikes in a pass of its own.
            for (Vector3 dir : {f, f + r, r, r - f, -f, -f - r, -r, f - r}) {
                dir = Unit(dir);
                EffectFacing("FireCleave", Pos() + Vector3{0, 0.5f, 0}, dir);
                StrikeUnits([&](PlayerUnit* u) { return JudgeAttack(u, dir); }, Factor(2, 4), false);
            }
            return;
        }
        case 1: {
            Vector3 dir = m_transformJaw->position() - m_transformHead->position();
            // The strike is judged level even though the spray tilts: (0, -0.2, 0.6) becomes (0,
            // 0, 1).
            dir.y = 0;
            dir = Unit(dir);
            Sound(SoundType::AttackMage, m_transformJaw->position());
            StrikeUnits([&](PlayerUnit* u) { return JudgeAttackRange(dir, u); }, Factor(1.5f, 3), false);
            return;
        }
        default:
            // The bite, from the hit circle like every blow of a skill caster.
            StrikeUnits([&](PlayerUnit* u) { return InLine(u, CirclePos(), Forward(), 2.2f, 0.5f); }, Factor(1, 2), true);
    }
}

void M_NightmareKingCtrl::EndAttack() {
    if (m_isDying) return;
    RecycleDurativeEffect();
    Recover(1.5f, 1);
}
