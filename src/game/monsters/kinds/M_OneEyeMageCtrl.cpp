/*
 * Sets up the shared ranged cycle for a mage with three casts, the last of which throws a fan.
 * ChooseAttack leaves its draw in m_attackIndex, and Shoot reads it later to decide whether the
 * side balls follow the first.
 */
#include "game/monsters/kinds/M_OneEyeMageCtrl.h"

#include "engine/core/Random.h"
#include "game/monsters/HitShapes.h"

ZARN_REGISTER_BEHAVIOUR(M_OneEyeMageCtrl);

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
    r.flight = 5;
    r.recovery = 2;
    r.recoveryHard = 1.5f;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("OneEyeMage", R"({"name": "Cast", "animState": 3, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Cast2", "animState": 4, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Cast3", "animState": 5, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]})");
}  // namespace

M_OneEyeMageCtrl::M_OneEyeMageCtrl() : RangedCycleCtrl(kRecord) {}

// The draw gives 0, 1 or 2, which plays state 3, 4 or 5. Distance has no say in it.
int M_OneEyeMageCtrl::ChooseAttack(float /*d*/) {
    m_attackIndex = engine::Random::Range(0, 3);
    return 3 + m_attackIndex;
}

void M_OneEyeMageCtrl::Shoot(int /*type*/) {
    // Each ball rolls its own critical hit; the fan's side balls leave 45 degrees off a level aim.
    FireMageBullet(*this, m_tmpVec, m_record.muzzle, m_record.flight, 1);
    if (m_attackIndex != 2) return;
    engine::Vector3 right = m_transform->right();
    // With an aim of (0, 0, 1) and a right of (1, 0, 0), the first side ball flies along (0.71, 0,
    // 0.71). Normalizing brings the sum, about 1.41 long, back to unit length.
    for (engine::Vector3 dir : {m_tmpVec + right, m_tmpVec - right})
        FireMageBullet(*this, hitshape::Normalized(dir), m_record.muzzle, m_record.flight, 1);
}
