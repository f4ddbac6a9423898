/*
 * Supplies the shared skill cycle with the giant's numbers, its choice of ordinary blow and the
 * two strikes. ChooseOrdinary stores the blow in m_attackIndex and OrdinaryHit takes its damage
 * factor from there, so the index and the returned state have to stay in step.
 */
#include "game/monsters/kinds/M_StoneGiantCtrl.h"

#include "engine/core/Random.h"

ZARN_REGISTER_BEHAVIOUR(M_StoneGiantCtrl);

namespace {
const SkillCycleRecord kRecord = [] {
    SkillCycleRecord r;
    r.aggroFloor = 15;
    r.aggroDecay = 1;
    r.evadeThreat = 8;
    r.evadeCD = 3;
    r.evadeDis = 5;
    r.skillReach = 12;
    r.skillAngle = 15;
    r.cdBase = {15, 10, 7};
    r.reach = 2.1f;
    r.turnAngle = 10;
    r.skillState = 4;
    r.skillRecovery = 1;
    r.skillRecoveryHard = 0.7f;
    r.recovery = 1;
    r.recoveryHard = 0.7f;
    r.prepareEffect = "EarthPrepare";
    r.prepareHeight = 0.2f;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("StoneGiant", R"({"name": "Attack", "animState": 3, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
    {"name": "Skill", "animState": 4, "length": 1.6, "loop": false, "events": [{"time": 1.0, "function": "ExecuteAttack"}, {"time": 1.5, "function": "EndAttack"}]},
    {"name": "Attack2", "animState": 5, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]})");
}  // namespace

M_StoneGiantCtrl::M_StoneGiantCtrl() : SkillCycleCtrl(kRecord) {}

int M_StoneGiantCtrl::ChooseOrdinary() {
    // The index jumps from 0 to 2 because state 4, between the two blows, belongs to the skill:
    // index 0 plays state 3, index 2 plays state 5.
    m_attackIndex = engine::Random::Range(0, 3) == 0 ? 2 : 0;
    return m_attackIndex == 2 ? 5 : 3;
}

void M_StoneGiantCtrl::SkillHit() {
    EffectFacing("EarthCleave", 0, Forward());
    SkillSound(Pos());
    // The line of 15 runs 3 past skillReach, so a target at the edge of the skill's reach has some
    // room to back off and still be hit.
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Line(u, CirclePos(), Forward(), 15, 1); }, 2, false);
}

void M_StoneGiantCtrl::OrdinaryHit() {
    float factor = m_attackIndex == 2 ? 2.0f : 1.0f;
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Line(u, CirclePos(), Forward(), 2.5f, 0.5f); }, factor, true);
}
