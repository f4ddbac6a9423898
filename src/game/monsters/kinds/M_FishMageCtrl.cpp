/*
 * Sets up a ranged monster purely through data: the constructor passes the record to
 * RangedCycleCtrl, and the registered clips time the throw.
 */
#include "game/monsters/kinds/M_FishMageCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_FishMageCtrl);

namespace {
const RangedCycleRecord kRecord = [] {
    RangedCycleRecord r;
    r.aggroFloor = 12;
    r.aggroDecay = 5;
    r.evadeThreat = 3;
    r.evadeCD = 3;
    r.evadeDis = 5;
    r.range = 4;
    r.turnAngle = 10;
    r.muzzle = 1.8f;
    r.flight = 3.5f;
    // Both recoveries are equal, so the hard setting shortens nothing here.
    r.recovery = 2;
    r.recoveryHard = 2;
    return r;
}();
// The three clips share one timing, ExecuteAttack at 0.5 s and EndAttack at 1.0 s, so whichever
// plays, the rhythm stays the same.
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("FishMage", R"({"name": "Cast", "animState": 3, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Cast2", "animState": 4, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Cast3", "animState": 5, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]})");
}  // namespace

M_FishMageCtrl::M_FishMageCtrl() : RangedCycleCtrl(kRecord) {}
