/*
 * Sets up a breath-cycle monster through a record and two clips, a bite and a cast, which the
 * constructor and the registration hand to the shared code.
 */
#include "game/monsters/kinds/M_NightmareCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_NightmareCtrl);

namespace {
const BreathCycleRecord kRecord = [] {
    BreathCycleRecord r;
    r.aggroFloor = 12;
    r.aggroDecay = 5;
    r.evadeThreat = 10;
    r.evadeCD = 2;
    r.evadeDis = 5;
    r.reach = 2;
    r.turnAngle = 15;
    r.spray = "SprayFireSmall";
    r.sprayTime = 1;
    r.recovery = 1.5f;
    r.recoveryHard = 1;
    return r;
}();
// In Cast the spray event comes at 0.25 s and the blow at 0.7 s, so the fire is seen 0.45 s before
// it hurts.
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("Nightmare", R"({"name": "Bite", "animState": 3, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
    {"name": "Cast", "animState": 4, "length": 1.5, "loop": false, "events": [{"time": 0.25, "function": "GenEffect"}, {"time": 0.7, "function": "ExecuteAttack"}, {"time": 1.4, "function": "EndAttack"}]})");
}  // namespace

M_NightmareCtrl::M_NightmareCtrl() : BreathCycleCtrl(kRecord) {}
