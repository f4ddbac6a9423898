/*
 * Tunes a skill cycle with three water cleaves as its skill and two ordinary blows. ChooseOrdinary
 * picks the blow's clip, and both of those clips end in the same OrdinaryHit, while SkillHit
 * serves the clip between them.
 */
#include "game/monsters/kinds/M_IceDemonCtrl.h"

#include "engine/core/Random.h"

ZARN_REGISTER_BEHAVIOUR(M_IceDemonCtrl);

namespace {
const SkillCycleRecord kRecord = [] {
    SkillCycleRecord r;
    r.aggroFloor = 15;
    r.aggroDecay = 0.5f;
    r.evadeThreat = 12;
    r.evadeCD = 2;
    r.evadeDis = 5;
    r.skillReach = 12;
    r.skillAngle = 15;
    r.cdBase = {15, 10, 7};
    r.reach = 1.8f;
    r.turnAngle = 10;
    // State 4 belongs to the skill, which is why ChooseOrdinary steps over it.
    r.skillState = 4;
    r.skillRecovery = 1.5f;
    r.skillRecoveryHard = 1;
    r.recovery = 1.5f;
    r.recoveryHard = 1;
    r.prepareEffect = "EarthPrepare";
    r.prepareHeight = 0.2f;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("IceDemon", R"({"name": "Attack", "animState": 3, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
    {"name": "Skill", "animState": 4, "length": 1.6, "loop": false, "events": [{"time": 1.0, "function": "ExecuteAttack"}, {"time": 1.5, "function": "EndAttack"}]},
    {"name": "Attack2", "animState": 5, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]})");
}  // namespace

M_IceDemonCtrl::M_IceDemonCtrl() : SkillCycleCtrl(kRecord) {}

int M_IceDemonCtrl::ChooseOrdinary() {
    // Only a draw of 0 gives the first blow; any other gives index 2. Index 1 is left out because
    // 3 + 1 would be the skill's state.
    m_attackIndex = engine::Random::Range(0, 3) == 0 ? 0 : 2;
    // Keeps state equal to 3 plus index: 0 plays Attack (3) and 2 plays Attack2 (5).
    return m_attackIndex == 0 ? 3 : 5;
}

void M_IceDemonCtrl::SkillHit() {
    SkillSound(Pos());
    ThreeCleaves("WaterCleave", 15, 1.5f, 2);
}

void M_IceDemonCtrl::OrdinaryHit() {
    // Both blows use this one line, 2.2 long against a reach of 1.8, so they differ in animation
    // but not in area or damage factor.
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Line(u, CirclePos(), Forward(), 2.2f, 0.5f); }, 1, true);
}
