/*
 * Tunes a skill cycle for a caster with a long single cleave and an ordinary bolt. StartOrdinary
 * shares the aim and starts the cast, whose clip event leads to the bolt; SkillHit strikes along
 * the facing.
 */
#include "game/monsters/kinds/M_GhostMageCtrl.h"

#include "game/content/Monster.h"

ZARN_REGISTER_BEHAVIOUR(M_GhostMageCtrl);

namespace {
const SkillCycleRecord kRecord = [] {
    SkillCycleRecord r;
    r.aggroFloor = 15;
    r.aggroDecay = 1;
    r.evadeThreat = 8;
    r.evadeCD = 3;
    r.evadeDis = 5;
    r.skillReach = 12;
    r.skillAngle = 10;
    r.cdBase = {20, 15, 10};
    r.reach = 5;
    r.turnAngle = 10;
    // Must match the Skill clip below, which strikes at 1.0 s instead of the 0.5 s of the ordinary
    // cast.
    r.skillState = 4;
    r.skillRecovery = 1;
    r.skillRecoveryHard = 0.7f;
    r.recovery = 1;
    r.recoveryHard = 0.7f;
    r.prepareEffect = "FirePrepare";
    r.prepareHeight = 0.2f;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("GhostMage", R"({"name": "Cast", "animState": 3, "length": 1.1, "loop": false, "events": [{"time": 0.5, "function": "ExecuteAttack"}, {"time": 1.0, "function": "EndAttack"}]},
    {"name": "Skill", "animState": 4, "length": 1.6, "loop": false, "events": [{"time": 1.0, "function": "ExecuteAttack"}, {"time": 1.5, "function": "EndAttack"}]})");
}  // namespace

M_GhostMageCtrl::M_GhostMageCtrl() : SkillCycleCtrl(kRecord) {}

void M_GhostMageCtrl::StartOrdinary(float /*d*/, engine::Vector3 targetPos) {
    // The aim goes out before the clip starts, so that it is on its way well ahead of the throw at
    // 0.5 s.
    SendAim(targetPos);
    StartAttack(false);
}

void M_GhostMageCtrl::SkillHit() {
    // The element changes only the effect shown; line and damage factor are the same for both, and
    // any element but Thunder shows fire.
    bool thunder = m_monster->m_battleAttribute == BattleAttribute::Thunder;
    EffectFacing(thunder ? "LightningCleave" : "FireCleave", 0.2f, Forward());
    SkillSound(Pos());
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Line(u, CirclePos(), Forward(), 15, 1); }, 2, false);
}

void M_GhostMageCtrl::OrdinaryHit() { Bolt(1.5f, 5); }
