/*
 * Gives the battle owl its numbers and clips; the behaviour itself runs in the shared breath
 * cycle, which gets the record through the constructor.
 */
#include "game/monsters/kinds/M_BattleOwlCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_BattleOwlCtrl);

namespace {
const BreathCycleRecord kRecord = [] {
    BreathCycleRecord r;
    r.aggroFloor = 10;
    r.aggroDecay = 10;
    r.evadeThreat = 8;
    r.evadeCD = 2;
    r.evadeDis = 5;
    r.reach = 1.2f;
    r.turnAngle = 10;
    r.spray = "SprayPhysicSmall";
    r.sprayTime = 0.6f;
    r.recovery = 1.5f;
    r.recoveryHard = 1;
    r.biteLength[0] = 1.5f;
    r.biteWidth[0] = 0.3f;
    r.breathLength = 2.2f;
    r.breathFactor = 1.2f;
    r.breathAlongForward = true;
    r.sprayFrom = SprayFrom::Body;
    return r;
}();
// Registration happens as a side effect of initialising this constant, which nothing reads. In
// Cast, GenEffect fires at 0.2 and ExecuteAttack at 0.5, so the effect leads the hit by 0.3.
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("BattleOwl", R"({"name": "Bite", "animState": 3, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
    {"name": "Cast", "animState": 4, "length": 1.1, "loop": false, "events": [{"time": 0.2, "function": "GenEffect"}, {"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]})");
}  // namespace

M_BattleOwlCtrl::M_BattleOwlCtrl() : BreathCycleCtrl(kRecord) {}
