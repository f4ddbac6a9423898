/*
 * Sets up the shared skill cycle for the black dragon and supplies its two blows. The record says
 * when the cycle may use the skill (reach 8) or the bite (reach 2.1), and the overrides say what
 * lands.
 */
#include "game/monsters/kinds/M_BlackDragonCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_BlackDragonCtrl);

namespace {
const SkillCycleRecord kRecord = [] {
    SkillCycleRecord r;
    r.aggroFloor = 15;
    r.aggroDecay = 1;
    r.evadeThreat = 8;
    r.evadeCD = 3;
    r.evadeDis = 5;
    r.skillReach = 8;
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
    r.decal = SkillDecal::CircleAhead;
    r.decalRadius = 10;
    return r;
}();
// State 4 must stay equal to the record's skillState. The two bites, states 3 and 5, share one
// timing, so either lands its hit at 0.45.
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("BlackDragon", R"({"name": "Attack", "animState": 3, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
    {"name": "Skill", "animState": 4, "length": 1.6, "loop": false, "events": [{"time": 1.0, "function": "ExecuteAttack"}, {"time": 1.5, "function": "EndAttack"}]},
    {"name": "Attack2", "animState": 5, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]})");
}  // namespace

M_BlackDragonCtrl::M_BlackDragonCtrl() : SkillCycleCtrl(kRecord) {}

void M_BlackDragonCtrl::SkillHit() { PillarBlast("ShadowPillarBlast", 2); }

// Judged from where the dragon stands and faces at the moment of the hit. The line's 2.5 is longer
// than the record's reach of 2.1.
void M_BlackDragonCtrl::OrdinaryHit() {
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Line(u, CirclePos(), Forward(), 2.5f, 0.5f); }, 1, true);
}
