/*
 * Runs a summoner that calls helpers when its cool-down is out and otherwise closes in to bite.
 * UpdateBehaviour prefers evading, then calling, then biting, then walking. A bite passes through
 * StartAttack to the animation events, ExecuteAttack striking and EndAttack recovering, whereas a
 * call goes straight to CallSon. The son slots and m_genIndex carry the state of the calls from
 * one to the next.
 */
#include "game/monsters/kinds/M_MillenniumTurtleCtrl.h"

#include "engine/anim/AnimEvents.h"

ZARN_REGISTER_BEHAVIOUR(M_MillenniumTurtleCtrl);
ZARN_ANIM_EVENT(M_MillenniumTurtleCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_MillenniumTurtleCtrl, EndAttack);

using engine::Vector3;

namespace {
// Runs parallel to kSonSides: MON1120 pairs with 0, MON1121 with 1 and MON1122 with -1. Change
// both together, and the slot count in the header with them.
constexpr const char* kSonIDs[] = {"MON1120", "MON1121", "MON1122"};
constexpr float kSonSides[] = {0, 1, -1};
}  // namespace

void M_MillenniumTurtleCtrl::InitSpecial() {
    // The cool-down drawn at set-up stays: the first call waits for it.
    m_monsterSonCtrl = {};
    m_genIndex = 0;
}

void M_MillenniumTurtleCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareTransfer", &M_MillenniumTurtleCtrl::PrepareTransfer);
}

void M_MillenniumTurtleCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void M_MillenniumTurtleCtrl::UpdateBehaviour() {
    if (!ThinkGate(12, 1)) return;
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 15, 3, 5)) return;
    // Comes before the melee test, so a due call wins even over a target within biting range.
    if (m_skillCD < 0) {
        // A call has no animation and keeps it free: it fights on at once.
        Stop();
        // The cast in the callback is unchecked: it holds only while CallSon hands back the
        // controller it was called on.
        CallSon(m_monsterSonCtrl, m_genIndex, kSonIDs, kSonSides, "PrepareTransfer",
                [](UniqueKindCtrl& c, Vector3 at) { static_cast<M_MillenniumTurtleCtrl&>(c).PrepareTransfer(at); });
        return;
    }
    if (Reach(target) < 2.2f) {
        if (StopAndFace(p, 10)) StartAttack();
        return;
    }
    SetDestination(p);
}

// With a single attack the state is fixed at 3, and the index is passed on unchanged.
void M_MillenniumTurtleCtrl::StartAttack() { StartAnim(3, m_attackIndex); }

// Reaches 2.6, a little past the 2.2 at which the bite starts, so a small step back does not
// escape it.
bool M_MillenniumTurtleCtrl::JudgeAttackLine(PlayerUnit* u) const { return InLine(u, CirclePos(), Forward(), 2.6f, 0.4f); }

void M_MillenniumTurtleCtrl::ExecuteAttack() {
    if (m_isDying) return;
    StrikeUnits([&](PlayerUnit* u) { return JudgeAttackLine(u); }, 1, false);
}

void M_MillenniumTurtleCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(2, 1.5f);
}

void M_MillenniumTurtleCtrl::PrepareTransfer(Vector3 pos) { Effect("Transfer", pos); }
