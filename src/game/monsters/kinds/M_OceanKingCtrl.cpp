/*
 * Fills in the shared skill cycle for a caster with one skill and two ordinary attacks.
 * StartOrdinary chooses by distance and stores the choice in m_attackIndex, which OrdinaryHit
 * reads back when the blow lands. The numbers must mean the same in both: 0 is the bolt and 2 the
 * beam, while 1 belongs to the skill's state.
 */
#include "game/monsters/kinds/M_OceanKingCtrl.h"

#include "engine/core/Random.h"

ZARN_REGISTER_BEHAVIOUR(M_OceanKingCtrl);

namespace {
const SkillCycleRecord kRecord = [] {
    SkillCycleRecord r;
    r.aggroFloor = 15;
    r.aggroDecay = 1;
    r.evadeThreat = 15;
    r.evadeCD = 3;
    r.evadeDis = 5;
    r.skillReach = 8;
    r.skillAngle = 20;
    r.cdBase = {15, 10, 7};
    r.reach = 6;
    r.turnAngle = 20;
    r.skillState = 4;
    r.skillRecovery = 2;
    r.skillRecoveryHard = 1.5f;
    r.recovery = 1.5f;
    r.recoveryHard = 1;
    r.prepareEffect = "EarthPrepare";
    r.prepareHeight = 1;
    r.decal = SkillDecal::CircleAhead;
    r.decalRadius = 10;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("OceanKing", R"({"name": "Cast", "animState": 3, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Skill", "animState": 4, "length": 1.6, "loop": false, "events": [{"time": 1.0, "function": "ExecuteAttack"}, {"time": 1.5, "function": "EndAttack"}]},
    {"name": "Cast2", "animState": 5, "length": 1.2, "loop": false, "events": [{"time": 0.6, "function": "ExecuteAttack"}, {"time": 1.1, "function": "EndAttack"}]})");
}  // namespace

M_OceanKingCtrl::M_OceanKingCtrl() : SkillCycleCtrl(kRecord) {}

// At exactly 4 the narrower 8 already applies, the same border at which StartOrdinary stops
// drawing the bolt.
float M_OceanKingCtrl::OrdinaryTurnAngle(float d) const { return d < 4 ? 20.0f : 8.0f; }

void M_OceanKingCtrl::StartOrdinary(float d, engine::Vector3 targetPos) {
    // From 4 on always the beam (index 2); nearer, the beam or the bolt (index 0) at even odds.
    StartAttack(d >= 4 || engine::Random::Range(0, 2) == 1 ? 2 : 0);
    SendAim(targetPos);
}

// Index 0 plays state 3, 1 plays state 4 and anything else state 5. These have to match the
// animState values in the registered clips.
void M_OceanKingCtrl::StartAttack(int attackIndex) {
    m_curAnimIndex = -1;
    m_attackTime = 6;
    m_attackIndex = attackIndex;
    SetAnimState(attackIndex == 0 ? 3 : attackIndex == 1 ? 4 : 5);
    SetAnimSpeed(1);
}

void M_OceanKingCtrl::SkillHit() { PillarBlast("FrostPillarBlast", 2); }

// Reads the index left by StartAttack; anything but 2 is fired as a bolt.
void M_OceanKingCtrl::OrdinaryHit() {
    if (m_attackIndex == 2) Beam("WaterBeamBlast", 1.5f);
    else Bolt(2, 4);
}
