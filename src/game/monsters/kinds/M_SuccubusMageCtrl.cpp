/*
 * Feeds the shared ranged cycle a record of numbers and three cast clips; no step of the cycle is
 * overridden, so the kind is tuned through its numbers alone.
 */
#include "game/monsters/kinds/M_SuccubusMageCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_SuccubusMageCtrl);

namespace {
const RangedCycleRecord kRecord = [] {
    RangedCycleRecord r;
    r.aggroFloor = 12;
    r.aggroDecay = 5;
    r.evadeThreat = 8;
    r.evadeCD = 3;
    r.evadeDis = 5;
    r.range = 5;
    r.turnAngle = 10;
    r.muzzle = 1.5f;
    r.flight = 4;
    r.recovery = 2;
    r.recoveryHard = 1.5f;
    return r;
}();
// All three casts carry the same event times, ExecuteAttack at 0.5 and EndAttack at 1.0, so the
// state played does not alter the rhythm.
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("SuccubusMage", R"({"name": "Cast", "animState": 3, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Cast2", "animState": 4, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Cast3", "animState": 5, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]})");
}  // namespace

M_SuccubusMageCtrl::M_SuccubusMageCtrl() : RangedCycleCtrl(kRecord) {}
