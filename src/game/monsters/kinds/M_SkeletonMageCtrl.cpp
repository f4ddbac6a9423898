/*
 * Picks one of two casts by distance and fires a ball whose flight matches the cast. ChooseAttack
 * leaves its pick in m_attackIndex and Shoot reads it back, so the choice has to come before the
 * shot.
 */
#include "game/monsters/kinds/M_SkeletonMageCtrl.h"

#include "engine/core/Random.h"

ZARN_REGISTER_BEHAVIOUR(M_SkeletonMageCtrl);

namespace {
const RangedCycleRecord kRecord = [] {
    RangedCycleRecord r;
    r.aggroFloor = 12;
    r.aggroDecay = 1;
    r.evadeThreat = 8;
    r.evadeCD = 3;
    r.evadeDis = 8;
    r.range = 6;
    r.turnAngle = 10;
    r.muzzle = 1.6f;
    r.flight = 7;
    r.recovery = 1.5f;
    r.recoveryHard = 1;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("SkeletonMage", R"({"name": "Cast", "animState": 3, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Cast2", "animState": 4, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Cast3", "animState": 5, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]})");
}  // namespace

M_SkeletonMageCtrl::M_SkeletonMageCtrl() : RangedCycleCtrl(kRecord) {}

int M_SkeletonMageCtrl::ChooseAttack(float d) {
    m_attackIndex = d > 4 ? 0 : (engine::Random::Range(0, 2) != 0 ? 1 : 0);
    // The state is the index plus 3, matching Cast and Cast2 in kClips: a d of 4.5 gives index 0
    // and state 3, while a d of exactly 4 is still drawn and may give state 4.
    return 3 + m_attackIndex;
}

void M_SkeletonMageCtrl::Shoot(int /*type*/) {
    FireMageBullet(*this, m_tmpVec, m_record.muzzle, m_attackIndex == 0 ? 7.0f : 4.0f, 1);
}
