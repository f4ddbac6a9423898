/*
 * Sets up the shared ranged cycle for a mage with a short and a long shot. ChooseAttack picks a
 * state by distance, and the integer in that state's clip event reaches Shoot as its type.
 */
#include "game/monsters/kinds/M_OrcMageCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_OrcMageCtrl);

namespace {
const RangedCycleRecord kRecord = [] {
    RangedCycleRecord r;
    r.aggroFloor = 12;
    r.aggroDecay = 5;
    r.evadeThreat = 8;
    r.evadeCD = 3;
    r.evadeDis = 8;
    r.range = 10;
    r.turnAngle = 5;
    r.muzzle = 1.5f;
    r.flight = 4;
    r.recovery = 2;
    r.recoveryHard = 2;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("OrcMage", R"({"name": "Cast", "animState": 3, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack", "int": 0}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Cast2", "animState": 4, "length": 1.2, "loop": false, "events": [{"time": 0.6, "function": "ExecuteAttack", "int": 1}, {"time": 1.1, "function": "EndAttack"}]})");
}  // namespace

M_OrcMageCtrl::M_OrcMageCtrl() : RangedCycleCtrl(kRecord) {}

// Exactly 4 still counts as near. At 7 away state 4 plays, its event carries 1, and Shoot fires
// the long shot.
int M_OrcMageCtrl::ChooseAttack(float d) { return d > 4 ? 4 : 3; }

void M_OrcMageCtrl::Shoot(int type) {
    // The clip's integer picks the shot: anything but 0 is the long one.
    bool longShot = type != 0;
    // Both flights are given here and not read from m_record.flight.
    FireMageBullet(*this, m_tmpVec, m_record.muzzle, longShot ? 10.0f : 4.0f, longShot ? 1.2f : 1.0f);
}
