/*
 * Supplies the balrog's numbers and its two hits to SkillCycleCtrl, which decides when each is
 * used. The record sets distances, cool-downs and the telegraph, the clips time the hit and end
 * events, and SkillHit and OrdinaryHit run at the hit event.
 */
#include "game/monsters/kinds/M_BalrogCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_BalrogCtrl);

namespace {
// The base class keeps a reference to this record, so it has to outlive every balrog; that is why
// it sits at namespace scope.
const SkillCycleRecord kRecord = [] {
    SkillCycleRecord r;
    r.aggroFloor = 12;
    r.aggroDecay = 1;
    r.evadeThreat = 15;
    r.evadeCD = 3;
    r.evadeDis = 5;
    r.skillReach = 8;
    r.skillAngle = 50;
    r.cdBase = {15, 10, 7};
    r.reach = 2.5f;
    r.turnAngle = 10;
    r.skillState = 4;
    r.skillRecovery = 2;
    r.skillRecoveryHard = 1.7f;
    r.recovery = 1;
    r.recoveryHard = 0.7f;
    r.prepareEffect = "FirePrepare";
    r.prepareHeight = 1;
    r.decal = SkillDecal::CircleAtHitCircle;
    // Has to equal the circle's radius in SkillHit, or the warning would not show the area struck.
    // The skill starts within 8, short of that 10.
    r.decalRadius = 10;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("Balrog", R"({"name": "Attack", "animState": 3, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
    {"name": "Skill", "animState": 4, "length": 1.6, "loop": false, "events": [{"time": 1.0, "function": "ExecuteAttack"}, {"time": 1.5, "function": "EndAttack"}]},
    {"name": "Attack2", "animState": 5, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]})");
}  // namespace

M_BalrogCtrl::M_BalrogCtrl() : SkillCycleCtrl(kRecord) {}

void M_BalrogCtrl::SkillHit() {
    Effect("AuraSpinningFire", 1);
    SkillSound(Pos());
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Circle(u, CirclePos(), 10); }, 2, false);
}

void M_BalrogCtrl::OrdinaryHit() {
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Line(u, CirclePos(), Forward(), 3, 0.4f); }, 1, true);
}
