/*
 * Sets up the shared skill cycle for a caster whose skill strikes all round and whose ordinary
 * attack is a beam. The record holds the timing, reach and warning circle, and the two overrides
 * below deliver the hits.
 */
#include "game/monsters/kinds/M_PitLordCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_PitLordCtrl);

namespace {
const SkillCycleRecord kRecord = [] {
    SkillCycleRecord r;
    r.aggroFloor = 12;
    r.aggroDecay = 1;
    r.evadeThreat = 15;
    r.evadeCD = 3;
    r.evadeDis = 5;
    r.skillReach = 8;
    r.skillAngle = 5;
    r.cdBase = {15, 10, 7};
    r.reach = 6;
    r.turnAngle = 5;
    r.skillState = 4;
    r.skillRecovery = 3;
    r.skillRecoveryHard = 2.5f;
    r.recovery = 2;
    r.recoveryHard = 1.5f;
    r.prepareEffect = "EarthPrepare";
    r.prepareHeight = 1;
    r.decal = SkillDecal::CircleAtHitCircle;
    // Must equal the radius struck in SkillHit, or the circle on the ground shows the wrong area.
    // It is 2 more than skillReach, so the skill starts with its target inside the ring.
    r.decalRadius = 10;
    return r;
}();
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips("PitLord", R"({"name": "Attack", "animState": 3, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]},
    {"name": "Skill", "animState": 4, "length": 1.6, "loop": false, "events": [{"time": 1.0, "function": "ExecuteAttack"}, {"time": 1.5, "function": "EndAttack"}]},
    {"name": "Attack2", "animState": 5, "length": 1.0, "loop": false, "events": [{"time": 0.45, "function": "ExecuteAttack"}, {"time": 0.95, "function": "EndAttack"}]})");
}  // namespace

M_PitLordCtrl::M_PitLordCtrl() : SkillCycleCtrl(kRecord) {}

// The ring is centred on the hit circle and takes no account of facing.
void M_PitLordCtrl::SkillHit() {
    Effect("AuraSpinningShadow", 0.5f);
    SkillSound(Pos());
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Circle(u, CirclePos(), 10); }, 2, false);
}

// Both ordinary clips, states 3 and 5, end in this same beam.
void M_PitLordCtrl::OrdinaryHit() { Beam("ShadowBeamBlast", 1); }
