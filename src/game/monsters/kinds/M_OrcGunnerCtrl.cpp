/*
 * Supplies the numbers and the single clip of a long-range shooter, and leaves all behaviour to
 * the shared ranged cycle.
 */
#include "game/monsters/kinds/M_OrcGunnerCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_OrcGunnerCtrl);

namespace {
const RangedCycleRecord kRecord = [] {
    RangedCycleRecord r;
    r.aggroFloor = 20;
    r.aggroDecay = 5;
    r.evadeThreat = 8;
    r.evadeCD = 3;
    r.evadeDis = 15;
    r.range = 18;
    r.lineOfFire = true;
    // Kept small for the long range: 3 degrees off at 18 away is already about 0.9 to the side.
    r.turnAngle = 3;
    r.arrow = true;
    r.muzzle = 0.7f;
    r.flight = 20;
    r.recovery = 1;
    r.recoveryHard = 1;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("OrcGunner", R"({"name": "Shoot", "animState": 3, "length": 1.1, "loop": false, "events": [{"time": 0.55, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]})");
}  // namespace

M_OrcGunnerCtrl::M_OrcGunnerCtrl() : RangedCycleCtrl(kRecord) {}
