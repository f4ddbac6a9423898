/*
 * Sets up the shared skill cycle for a fighter with a long cleave and a short thrust, and replaces
 * the cycle's cool-down draw with its own. Both hits are lines from the hit circle along the
 * facing direction.
 */
#include "game/monsters/kinds/M_PigKnightCtrl.h"

#include "engine/core/Random.h"

ZARN_REGISTER_BEHAVIOUR(M_PigKnightCtrl);

namespace {
const SkillCycleRecord kRecord = [] {
    SkillCycleRecord r;
    r.aggroFloor = 7;
    r.aggroDecay = 0;
    r.relaxes = false;
    r.evadeThreat = 8;
    r.evadeCD = 3;
    r.evadeDis = 5;
    r.skillReach = 12;
    r.skillAngle = 15;
    r.cdBase = {15, 10, 7};
    r.reach = 2.1f;
    r.turnAngle = 15;
    r.skillState = 3;
    r.skillRecovery = 1;
    r.skillRecoveryHard = 0.7f;
    r.recovery = 1;
    r.recoveryHard = 0.7f;
    r.prepareEffect = "EarthPrepare";
    r.prepareHeight = 0.2f;
    return r;
}();
// State 3 is the skill, matching skillState above, and state 5 is the ordinary thrust.
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("PigKnight", R"({"name": "Attack", "animState": 3, "length": 1.2, "loop": false, "events": [{"time": 0.7, "function": "ExecuteAttack"}, {"time": 1.15, "function": "EndAttack"}]},
    {"name": "Attack2", "animState": 5, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]})");
}  // namespace

M_PigKnightCtrl::M_PigKnightCtrl() : SkillCycleCtrl(kRecord) {}

// The same 7 as aggroFloor in the record.
void M_PigKnightCtrl::InitSpecial() { m_battleJugeDis = 7; }

float M_PigKnightCtrl::DrawSkillCD() const {
    // 18..24 s below Normal, 14..17 on Normal, 8..13 on Hard and above, bounds included.
    static constexpr int kLow[] = {18, 14, 8}, kHigh[] = {24, 17, 13};
    int t = DifficultyTier();
    // Range leaves out its upper bound, hence the + 1: on Normal, Range(14, 18) gives 14 to 17.
    // The cool-down factor then scales the result, so the final time can lie outside those bounds.
    return (float)engine::Random::Range(kLow[t], kHigh[t] + 1) * GetCDFactor();
}

// The line is 3 longer than the skillReach of 12 at which the cleave may start.
void M_PigKnightCtrl::SkillHit() {
    EffectFacing("EarthCleave", 0, Forward());
    SkillSound(Pos());
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Line(u, CirclePos(), Forward(), 15, 1); }, 2, false);
}

void M_PigKnightCtrl::OrdinaryHit() {
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Line(u, CirclePos(), Forward(), 2.5f, 0.4f); }, 1, true);
}
