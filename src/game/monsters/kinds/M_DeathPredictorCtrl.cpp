/*
 * Runs the death predictor, which summons helpers into a fixed set of slots and shoots bolts at
 * close targets. Summoning comes first whenever the cooldown has passed and a slot is free;
 * otherwise it attacks or approaches. Both actions take effect in ExecuteAttack, on the owner
 * only, so a summon or a bolt happens once.
 */
#include "game/monsters/kinds/M_DeathPredictorCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "game/monsters/RangedCycle.h"

ZARN_REGISTER_BEHAVIOUR(M_DeathPredictorCtrl);
ZARN_ANIM_EVENT(M_DeathPredictorCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_DeathPredictorCtrl, EndAttack);

using engine::Vector3;

namespace {
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "DeathPredictor",
    AttackClip("Bolt", 3, 1.0f, {{0.45f, "ExecuteAttack"}, {0.95f, "EndAttack"}}) + ",\n" +
        AttackClip("Call", 4, 1.5f, {{0.9f, "ExecuteAttack"}, {1.45f, "EndAttack"}}));
// Read in parallel with kSonSides: the first entry goes with side 1 and the second with side -1,
// so both arrays must keep the same length.
constexpr const char* kSonIDs[] = {"MON1160", "MON1160"};
constexpr float kSonSides[] = {1, -1};
}  // namespace

// Empties the slots and restarts the order, so that no son from an earlier life holds a place.
void M_DeathPredictorCtrl::InitSpecial() {
    m_monsterSonCtrl = {};
    m_genIndex = 0;
    m_skillCD = 0;  // its first son comes at the first think with a target
}

void M_DeathPredictorCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_DeathPredictorCtrl::PrepareSkill);
}

void M_DeathPredictorCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void M_DeathPredictorCtrl::UpdateBehaviour() {
    if (!ThinkGate(50, 1)) return;
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 15, 3, 5)) return;
    // There is no distance or facing test, so it can summon while the target is still far off.
    // With all slots taken it carries on with bolts even when the cooldown has passed.
    if (m_skillCD < 0 && AnySlotFree(m_monsterSonCtrl)) {
        Stop();
        StartAttack(1);
        return;
    }
    if (Reach(target) < 5) {
        if (!StopAndFace(p, 10)) return;
        SendAim(p);
        StartAttack(0);
        return;
    }
    SetDestination(p);
}

void M_DeathPredictorCtrl::StartAttack(int index) { StartAnim(index == 1 ? 4 : 3, index); }

void M_DeathPredictorCtrl::ExecuteAttack() {
    if (!IsOwner() || m_isDying) return;
    if (m_attackIndex == 1) {
        // The name serves the networked call and the lambda the direct one. The cast relies on the
        // controller handed back being of this same kind.
        CallSon(m_monsterSonCtrl, m_genIndex, kSonIDs, kSonSides, "PrepareSkill",
                [](UniqueKindCtrl& c, Vector3 at) { static_cast<M_DeathPredictorCtrl&>(c).PrepareSkill(at); });
        return;
    }
    Sound(SoundType::AttackMage, Pos());
    FireMageBullet(*this, m_tmpVec, 1.8f, 5, 1);
}

void M_DeathPredictorCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(2, 1.5f);
}

// Takes the spot as an argument because the effect belongs where the son appears, not at the
// caller's feet.
void M_DeathPredictorCtrl::PrepareSkill(Vector3 pos) { Effect("Transfer", pos); }
