/*
 * Configures the shared skill cycle for the dark bat and replaces its telegraph and both hits. The
 * storm and the warning circle appear first, and SkillHit later strikes the same circle around the
 * body.
 */
#include "game/monsters/kinds/M_DarkBatCtrl.h"

#include "game/core/SoundManager.h"

ZARN_REGISTER_BEHAVIOUR(M_DarkBatCtrl);

namespace {
const SkillCycleRecord kRecord = [] {
    SkillCycleRecord r;
    r.aggroFloor = 15;
    r.aggroDecay = 1;
    r.evadeThreat = 10;
    r.evadeCD = 3;
    r.evadeDis = 5;
    r.skillReach = 5;
    r.skillAngle = 50;
    r.cdBase = {15, 10, 7};
    r.reach = 1.8f;
    r.turnAngle = 30;
    r.skillState = 3;
    r.skillRecovery = 2;
    r.skillRecoveryHard = 1.5f;
    r.recovery = 1.5f;
    r.recoveryHard = 1;
    r.prepareEffect = "DarkStorm";
    r.prepareHeight = 0;
    return r;
}();
// The record's skillState is 3, so the clip named Attack belongs to the skill; its hit comes at
// 0.7, against 0.45 for Attack2.
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("DarkBat", R"({"name": "Attack", "animState": 3, "length": 1.2, "loop": false, "events": [{"time": 0.7, "function": "ExecuteAttack"}, {"time": 1.15, "function": "EndAttack"}]},
    {"name": "Attack2", "animState": 5, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]})");
}  // namespace

M_DarkBatCtrl::M_DarkBatCtrl() : SkillCycleCtrl(kRecord) {}

void M_DarkBatCtrl::Telegraph() {
    // The storm is its lasting effect, so a stun, death or recycling ends it with the decal.
    m_durativeEffect = EffectHandle(InstantEffectCtrl::GenOne("DarkStorm", nullptr, Pos(), 1));
    SoundManager::Play3D(SoundType::AttackMage, Pos(), 1);
    // This 6 must match the radius in SkillHit, or the circle would mislead players. It exceeds
    // the skillReach of 5, so a target at the edge of that range has some way to run.
    ShowSkillRange(false, 6, Pos());
}

void M_DarkBatCtrl::SkillHit() {
    SkillSound(Pos());
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Circle(u, Pos(), 6); }, 2, false);
}

void M_DarkBatCtrl::OrdinaryHit() {
    // The 8 is a squared distance, about 2.83 in length. There is no facing test, so units behind
    // the bat are hit too.
    StrikeUnits([&](PlayerUnit* u) { return (hitshape::At(u) - Pos()).SqrMagnitude() < 8; }, 1, true);
}
