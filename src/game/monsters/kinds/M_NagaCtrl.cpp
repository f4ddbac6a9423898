/*
 * Tunes a skill cycle around two fan-shaped blows, a wide fiery slash and a shorter sweep. The
 * record shows a warning fan first; SkillHit and OrdinaryHit then test units against the fan as it
 * faces when the blow lands.
 */
#include "game/monsters/kinds/M_NagaCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_NagaCtrl);

namespace {
const SkillCycleRecord kRecord = [] {
    SkillCycleRecord r;
    r.aggroFloor = 15;
    r.aggroDecay = 1;
    r.evadeThreat = 8;
    r.evadeCD = 3;
    r.evadeDis = 5;
    // One short of the slash's 7, which leaves a margin for a target that retreats during the
    // warning.
    r.skillReach = 6;
    r.skillAngle = 30;
    r.cdBase = {12, 10, 7};
    r.reach = 2.5f;
    r.turnAngle = 15;
    r.skillState = 3;
    r.skillRecovery = 1;
    r.skillRecoveryHard = 0.7f;
    r.recovery = 1;
    r.recoveryHard = 0.7f;
    r.prepareEffect = "EarthPrepare";
    r.prepareHeight = 0.2f;
    r.decal = SkillDecal::FanAtHitCircle;
    // Must equal the radius in SkillHit, since players judge the danger by this fan.
    r.decalRadius = 7;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("Naga", R"({"name": "Attack", "animState": 3, "length": 1.2, "loop": false, "events": [{"time": 0.7, "function": "ExecuteAttack"}, {"time": 1.15, "function": "EndAttack"}]},
    {"name": "Attack2", "animState": 5, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]})");
}  // namespace

M_NagaCtrl::M_NagaCtrl() : SkillCycleCtrl(kRecord) {}

void M_NagaCtrl::SkillHit() {
    EffectFacing("FireSlash", 0, Forward());
    SkillSound(Pos());
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Fan(u, CirclePos(), Forward(), 90, 7); }, 2, false);
}

void M_NagaCtrl::OrdinaryHit() {
    // Same angle as the slash, but 2.8 long, just over the reach of 2.5.
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Fan(u, CirclePos(), Forward(), 90, 2.8f); }, 1, true);
}
