/*
 * Supplies the numbers and clips for a breath-cycle monster and draws its next attack by lot. The
 * constructor hands the record to BreathCycleCtrl, and ChooseAttack picks one of two bites or the
 * breath.
 */
#include "game/monsters/kinds/M_FireBatCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_FireBatCtrl);

namespace {
const BreathCycleRecord kRecord = [] {
    BreathCycleRecord r;
    r.aggroFloor = 10;
    r.aggroDecay = 10;
    r.evadeThreat = 8;
    r.evadeCD = 2;
    r.evadeDis = 5;
    r.reach = 2;
    r.turnAngle = 15;
    r.spray = "SprayFireSmall";
    r.sprayTime = 1;
    r.recovery = 1.5f;
    r.recoveryHard = 1;
    // Index 2 is the Cast clip, the one with a GenEffect event. It must move along if the clips or
    // the draw below are reordered.
    r.breathFrom = 2;
    r.biteWidth[0] = r.biteWidth[1] = 0.3f;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("FireBat", R"({"name": "Bite", "animState": 3, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
    {"name": "Bite2", "animState": 4, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
    {"name": "Cast", "animState": 5, "length": 1.5, "loop": false, "events": [{"time": 0.25, "function": "GenEffect"}, {"time": 0.7, "function": "ExecuteAttack"}, {"time": 1.4, "function": "EndAttack"}]})");
}  // namespace

M_FireBatCtrl::M_FireBatCtrl() : BreathCycleCtrl(kRecord) {}

int M_FireBatCtrl::ChooseAttack(float /*d*/) {
    // The index is stored as well as turned into a state: a draw of 2 returns 5, the Cast clip.
    // Distance plays no part.
    m_attackIndex = Draw(3);
    return 3 + m_attackIndex;
}
