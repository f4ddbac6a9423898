/*
 * Sets up the shared breath cycle for a monster with two bites and two breaths. ChooseAttack picks
 * an index from 0 to 3 by distance and chance, and the state played is 3 more than that. For a
 * breath, the integer in the clip's GenEffect event separates the short one (0) from the long one
 * (1), and the monster's element decides which spray is seen.
 */
#include "game/monsters/kinds/M_RGBDragonCtrl.h"

#include "game/content/Monster.h"

ZARN_REGISTER_BEHAVIOUR(M_RGBDragonCtrl);

namespace {
const BreathCycleRecord kRecord = [] {
    BreathCycleRecord r;
    r.aggroFloor = 10;
    r.aggroDecay = 10;
    r.evadeThreat = 15;
    r.evadeCD = 3;
    r.evadeDis = 5;
    r.reach = 6;
    r.turnAngle = 10;
    r.spray = "SprayPhysic";
    r.sprayTime = 1;
    r.recovery = 2;
    r.recoveryHard = 1.4f;
    // Indices 0 and 1 are bites and use the two bite entries below; from 2 on the attack is a
    // breath.
    r.breathFrom = 2;
    r.biteLength[0] = r.biteLength[1] = 3;
    r.biteWidth[0] = 0.4f;
    r.biteWidth[1] = 1;
    r.breathLength = 7;
    r.breathFactor = 1;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("RGBDragon", R"({"name": "Bite", "animState": 3, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
    {"name": "Bite2", "animState": 4, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
    {"name": "Cast", "animState": 5, "length": 1.5, "loop": false, "events": [{"time": 0.25, "function": "GenEffect", "int": 0}, {"time": 0.7, "function": "ExecuteAttack"}, {"time": 1.4, "function": "EndAttack"}]},
    {"name": "Cast2", "animState": 6, "length": 2.9, "loop": false, "events": [{"time": 0.25, "function": "GenEffect", "int": 1}, {"time": 0.8, "function": "ExecuteAttack"}, {"time": 1.6, "function": "ExecuteAttack"}, {"time": 2.4, "function": "ExecuteAttack"}, {"time": 2.8, "function": "EndAttack"}]})");
}  // namespace

M_RGBDragonCtrl::M_RGBDragonCtrl() : BreathCycleCtrl(kRecord) {}

int M_RGBDragonCtrl::ChooseAttack(float d) {
    int r = Draw(4);
    // Up close the draw is the index itself, 0 to 3. Beyond 2.5 a bite would fall short, so 0
    // becomes the long breath and the rest the short one: at 3 away a draw of 1 gives index 2,
    // state 5.
    m_attackIndex = d > 2.5f ? (r == 0 ? 3 : 2) : r;
    return 3 + m_attackIndex;
}

float M_RGBDragonCtrl::TurnAngle(float d) const { return d < 4 ? 20.0f : 10.0f; }

const char* M_RGBDragonCtrl::SprayName(int /*type*/) const {
    // Thunder and dark breathe unseen: no spray, the hit still strikes.
    switch (m_monster ? m_monster->m_battleAttribute : BattleAttribute::Physic) {
        case BattleAttribute::Fire: return "SprayFire";
        case BattleAttribute::Water: return "SprayWater";
        case BattleAttribute::Physic: return "SprayPhysic";
        default: return nullptr;
    }
}

// The long spray runs from 0.25 to 2.65, past the last hit at 2.4; the short one ends at 1.25,
// past its hit at 0.7.
float M_RGBDragonCtrl::SprayTime(int type) const { return type != 0 ? 2.4f : 1.0f; }
