/*
 * Tunes a skill cycle and fills in its two blows. The record and clips set reach, timing and
 * telegraph; SkillHit then sends out the cleaves and OrdinaryHit bites along a narrow line.
 */
#include "game/monsters/kinds/M_FireDragonCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_FireDragonCtrl);

namespace {
const SkillCycleRecord kRecord = [] {
    SkillCycleRecord r;
    r.aggroFloor = 12;
    r.aggroDecay = 1;
    r.evadeThreat = 8;
    r.evadeCD = 3;
    r.evadeDis = 5;
    // Stays 3 below the cleave length of 15 in SkillHit, so a target that backs off a little
    // during the telegraph can still be caught.
    r.skillReach = 12;
    r.skillAngle = 15;
    r.cdBase = {15, 10, 7};
    r.reach = 1.5f;
    r.turnAngle = 15;
    // Names the clip whose blow comes at 0.7 s; the other clip, state 5, strikes at 0.45 s.
    r.skillState = 3;
    r.skillRecovery = 1;
    r.skillRecoveryHard = 0.7f;
    r.recovery = 1;
    r.recoveryHard = 0.7f;
    r.prepareEffect = "FirePrepare";
    r.prepareHeight = 0.2f;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("FireDragon", R"({"name": "Attack", "animState": 3, "length": 1.2, "loop": false, "events": [{"time": 0.7, "function": "ExecuteAttack"}, {"time": 1.15, "function": "EndAttack"}]},
    {"name": "Attack2", "animState": 5, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]})");
}  // namespace

M_FireDragonCtrl::M_FireDragonCtrl() : SkillCycleCtrl(kRecord) {}

void M_FireDragonCtrl::SkillHit() {
    SkillSound(Pos());
    ThreeCleaves("FireCleave", 15, 1.5f, 2);
}

void M_FireDragonCtrl::OrdinaryHit() {
    // The line of 1.7 is a little longer than the reach of 1.5 at which the bite starts.
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Line(u, CirclePos(), Forward(), 1.7f, 0.4f); }, 1, true);
}
