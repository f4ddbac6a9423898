/*
 * Sets up the shared breath cycle for a monster whose two attacks are both breaths. ChooseAttack
 * picks the clip, and the integer in that clip's GenEffect event tells SprayTime how long the
 * spray is to last.
 */
#include "game/monsters/kinds/M_OrcDragonCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_OrcDragonCtrl);

namespace {
const BreathCycleRecord kRecord = [] {
    BreathCycleRecord r;
    r.aggroFloor = 10;
    r.aggroDecay = 10;
    r.evadeThreat = 15;
    r.evadeCD = 3;
    r.evadeDis = 8;
    r.reach = 5;
    r.turnAngle = 10;
    r.spray = "SprayPhysic";
    r.sprayTime = 1;
    r.recovery = 2;
    r.recoveryHard = 2;
    r.centreReach = true;
    // Breaths start at index 0, so neither attack is a bite.
    r.breathFrom = 0;
    r.breathLength = 6;
    r.breathFactor = 1;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("OrcDragon", R"({"name": "Cast", "animState": 3, "length": 1.0, "loop": false, "events": [{"time": 0.2, "function": "GenEffect", "int": 0}, {"time": 0.5, "function": "ExecuteAttack"}, {"time": 0.9, "function": "EndAttack"}]},
    {"name": "Cast2", "animState": 4, "length": 2.3, "loop": false, "events": [{"time": 0.2, "function": "GenEffect", "int": 1}, {"time": 0.6, "function": "ExecuteAttack"}, {"time": 1.2, "function": "ExecuteAttack"}, {"time": 1.8, "function": "ExecuteAttack"}, {"time": 2.2, "function": "EndAttack"}]})");
}  // namespace

M_OrcDragonCtrl::M_OrcDragonCtrl() : BreathCycleCtrl(kRecord) {}

int M_OrcDragonCtrl::ChooseAttack(float /*d*/) {
    m_attackIndex = Draw(4) == 0 ? 1 : 0;
    return 3 + m_attackIndex;
}

// Each spray outlasts its clip's last hit. The long one starts at 0.2 and ends at 2.0, after the
// hit at 1.8; the short one ends at 0.7, after the hit at 0.5.
float M_OrcDragonCtrl::SprayTime(int type) const { return type != 0 ? 1.8f : 0.5f; }
