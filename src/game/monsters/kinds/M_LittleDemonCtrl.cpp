/*
 * Sets up a ranged monster through data alone: the record given to RangedCycleCtrl holds its
 * distances and pauses, and the clips time its throws.
 */
#include "game/monsters/kinds/M_LittleDemonCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_LittleDemonCtrl);

namespace {
const RangedCycleRecord kRecord = [] {
    RangedCycleRecord r;
    r.aggroFloor = 15;
    r.aggroDecay = 1;
    r.evadeThreat = 5;
    r.evadeCD = 2;
    r.evadeDis = 5;
    r.range = 4;
    r.turnAngle = 10;
    r.muzzle = 1.8f;
    r.flight = 3.5f;
    // Recovery is 1 on either setting, so difficulty does not change the pause between throws.
    r.recovery = 1;
    r.recoveryHard = 1;
    return r;
}();
// All three clips throw at 0.5 s and end at 1.0 s. Give a changed clip both events, since they
// drive the throw and the recovery.
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("LittleDemon", R"({"name": "Cast", "animState": 3, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Cast2", "animState": 4, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Cast3", "animState": 5, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]})");
}  // namespace

M_LittleDemonCtrl::M_LittleDemonCtrl() : RangedCycleCtrl(kRecord) {}
