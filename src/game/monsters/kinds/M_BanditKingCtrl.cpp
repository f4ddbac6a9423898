/*
 * Supplies the bandit king's numbers and hits to SkillCycleCtrl. The skill and the ordinary attack
 * both play AnimState 3, so m_attackIndex, not the animation, tells the base class which of
 * SkillHit and OrdinaryHit to run.
 */
#include "game/monsters/kinds/M_BanditKingCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_BanditKingCtrl);

namespace {
const SkillCycleRecord kRecord = [] {
    SkillCycleRecord r;
    r.aggroFloor = 20;
    r.aggroDecay = 0;
    // With this false the base class reads neither aggroFloor nor aggroDecay, so InitSpecial has
    // to set the starting distance itself.
    r.relaxes = false;
    r.evadeThreat = 8;
    r.evadeCD = 3;
    r.evadeDis = 5;
    r.skillReach = 5;
    r.skillAngle = 30;
    r.cdBase = {12, 10, 7};
    r.reach = 1.6f;
    r.turnAngle = 20;
    r.skillState = 3;
    r.skillRecovery = 1;
    r.skillRecoveryHard = 1;
    r.recovery = 1;
    r.recoveryHard = 1;
    r.prepareEffect = "EarthPrepare";
    r.prepareHeight = 0.2f;
    r.decal = SkillDecal::FanAtHitCircle;
    // Matches the fan's length in SkillHit; change both together. The skill starts within 5, which
    // leaves a target some depth to be caught in.
    r.decalRadius = 7;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("BanditKing", R"({"name": "Attack", "animState": 3, "length": 1.2, "loop": false, "events": [{"time": 0.7, "function": "ExecuteAttack"}, {"time": 1.15, "function": "EndAttack"}]},
    {"name": "Attack2", "animState": 5, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]})");
}  // namespace

M_BanditKingCtrl::M_BanditKingCtrl() : SkillCycleCtrl(kRecord) {}

void M_BanditKingCtrl::InitSpecial() { m_battleJugeDis = 20; }

void M_BanditKingCtrl::SkillHit() {
    EffectFacing("FireSlash2", 0, Forward());
    SkillSound(Pos());
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Fan(u, CirclePos(), Forward(), 90, 7); }, 2, false);
}

void M_BanditKingCtrl::OrdinaryHit() {
    // The sweep reaches 2.2 while the attack starts within 1.6, so a small step back does not
    // escape it.
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Fan(u, CirclePos(), Forward(), 90, 2.2f); }, 1, true);
}
