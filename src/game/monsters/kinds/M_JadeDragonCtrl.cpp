/*
 * Tunes a breath cycle that chooses by distance between a bite and a fire breath. ChooseAttack
 * stores the index, the clip events carry the attack out, and AfterEnd reads the same index to add
 * the rain of fire.
 */
#include "game/monsters/kinds/M_JadeDragonCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_JadeDragonCtrl);

namespace {
const BreathCycleRecord kRecord = [] {
    BreathCycleRecord r;
    r.aggroFloor = 12;
    r.aggroDecay = 2;
    r.evadeThreat = 8;
    r.evadeCD = 3;
    r.evadeDis = 5;
    r.reach = 6;
    r.turnAngle = 10;
    r.spray = "SprayFire";
    r.sprayTime = 0.9f;
    r.recovery = 2;
    r.recoveryHard = 1.5f;
    r.biteLength[0] = 3;
    r.biteWidth[0] = 1;
    // One longer than the reach of 6, so a target at the edge of reach is still within the breath.
    r.breathLength = 7;
    r.breathFactor = 1;
    r.breathAlongForward = true;
    r.breathHitSound = false;
    r.sprayFrom = SprayFrom::Head;
    r.followsJaw = false;
    r.releasesAtEnd = false;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("JadeDragon", R"({"name": "Bite", "animState": 3, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Cast", "animState": 4, "length": 1.4, "loop": false, "events": [{"time": 0.3, "function": "GenEffect"}, {"time": 0.8, "function": "ExecuteAttack"}, {"time": 1.3, "function": "EndAttack"}]})");
}  // namespace

M_JadeDragonCtrl::M_JadeDragonCtrl() : BreathCycleCtrl(kRecord) {}

int M_JadeDragonCtrl::ChooseAttack(float d) {
    // Beyond 2.5 it can only breathe, as the bite is 3 long. Nearer, a draw of 0 breathes and the
    // others bite: d = 4 gives index 1 and state 4, while d = 1 with a draw of 2 gives index 0 and
    // state 3.
    m_attackIndex = d > 2.5f ? 1 : (Draw(3) == 0 ? 1 : 0);
    return 3 + m_attackIndex;
}

void M_JadeDragonCtrl::AfterEnd() {
    // Fire rains at its head after every breath, hit or miss.
    if (m_attackIndex == 1 && m_transformHead)
        InstantEffectCtrl::GenOne("RainFire", nullptr, m_transformHead->position(), -1);
}
