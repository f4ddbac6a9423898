/*
 * Tunes a skill cycle whose skill burns a circle around the monster and whose ordinary blow is a
 * short bite. The record also asks for a circle on the ground as a warning, which has to agree
 * with the area SkillHit strikes.
 */
#include "game/monsters/kinds/M_GidoraCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_GidoraCtrl);

namespace {
const SkillCycleRecord kRecord = [] {
    SkillCycleRecord r;
    r.aggroFloor = 14;
    r.aggroDecay = 1;
    r.evadeThreat = 15;
    r.evadeCD = 3;
    r.evadeDis = 5;
    // One less than the circle's radius of 5, so a target at the edge of reach must move outward
    // to get clear.
    r.skillReach = 4;
    // A loose angle is enough, because the circle strikes on every side and facing does not decide
    // who is caught.
    r.skillAngle = 50;
    r.cdBase = {15, 10, 7};
    r.reach = 2;
    r.turnAngle = 10;
    r.skillState = 4;
    r.skillRecovery = 3;
    r.skillRecoveryHard = 2.4f;
    r.recovery = 2;
    r.recoveryHard = 1.4f;
    r.prepareEffect = "FirePrepare";
    r.prepareHeight = 1;
    r.decal = SkillDecal::CircleAtHitCircle;
    // Keep equal to the radius in SkillHit, or the warning shows a different area from the one
    // that is struck.
    r.decalRadius = 5;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("Gidora", R"({"name": "Attack", "animState": 3, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
    {"name": "Skill", "animState": 4, "length": 1.6, "loop": false, "events": [{"time": 1.0, "function": "ExecuteAttack"}, {"time": 1.5, "function": "EndAttack"}]},
    {"name": "Attack2", "animState": 5, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]})");
}  // namespace

M_GidoraCtrl::M_GidoraCtrl() : SkillCycleCtrl(kRecord) {}

void M_GidoraCtrl::SkillHit() {
    Effect("DamageOverTimeFire", 1);
    SkillSound(Pos());
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Circle(u, CirclePos(), 5); }, 1.2f, false);
}

void M_GidoraCtrl::OrdinaryHit() {
    // Unlike the skill, the bite needs facing: it runs 2.2 forward, just past the reach of 2.
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Line(u, CirclePos(), Forward(), 2.2f, 0.4f); }, 1, true);
}
