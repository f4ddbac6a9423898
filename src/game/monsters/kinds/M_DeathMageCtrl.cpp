/*
 * Runs the death mage: an aimed bolt, or one of two area skills drawn at random. The draw is made
 * once, where the behaviour runs, and travels with the PrepareSkill call; each copy keeps it in
 * m_skillType so that the later ExecuteAttack lands the skill it announced. Telegraph and blast
 * must therefore agree in place and size.
 */
#include "game/monsters/kinds/M_DeathMageCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "game/monsters/RangedCycle.h"
#include "engine/core/Random.h"
#include "game/core/CameraCtrl.h"

ZARN_REGISTER_BEHAVIOUR(M_DeathMageCtrl);
ZARN_ANIM_EVENT(M_DeathMageCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_DeathMageCtrl, EndAttack);

using engine::Vector3;

void M_DeathMageCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_DeathMageCtrl::PrepareSkill);
}

void M_DeathMageCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void M_DeathMageCtrl::UpdateBehaviour() {
    if (!ThinkGate(15, 1)) return;
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 15, 3, 5)) return;
    float d = Reach(target);
    if (d < 8 && m_skillCD < 0) {
        // Facing first: the skill is drawn only once it faces the target.
        if (!StopAndFace(p, 15)) return;
        int type = engine::Random::Range(0, 2);
        // The drawn type goes along as an argument; a draw on each copy could show one skill and
        // land another.
        if (!SendToAll("PrepareSkill", type)) PrepareSkill(type);
        m_skillCD = DrawSkillCD(15, 10, 7);
        StartAttack(true);
        return;
    }
    if (d < 7) {
        if (!StopAndFace(p, 10)) return;
        SendAim(p);
        StartAttack(false);
        return;
    }
    SetDestination(p);
}

// Bolt and skill share state 3, so only the index tells ExecuteAttack and EndAttack which one is
// under way.
void M_DeathMageCtrl::StartAttack(bool isRange) { StartAnim(3, isRange ? 1 : 0); }

void M_DeathMageCtrl::PrepareSkill(int skillType) {
    // Stored ahead of the body check, so a copy that can't show the warning yet still knows the
    // type.
    m_skillType = skillType;
    if (!m_transform) return;  // a copy whose body is not set up yet
    Telegraph("EarthPrepare", 1);
    if (skillType != 0) ShowSkillRange(false, 10, Pos());
    else ShowSkillRange(false, 6, Pos() + Forward() * 5);
}

// sqrtDis is a squared distance: 36 stands for a radius of 6 and 100 for 10. Only the unit's
// centre counts, and height is part of the distance.
bool M_DeathMageCtrl::JudgeAttack(PlayerUnit* u, Vector3 cenPos, float sqrtDis) const {
    return (u->GetTransform()->position() - cenPos).SqrMagnitude() < sqrtDis;
}

void M_DeathMageCtrl::ExecuteAttack() {
    RecycleSkillRange();
    if (m_isDying) return;
    if (m_attackIndex == 1) {
        CameraCtrl::Shake(0.5f, 0);
        // Each copy lands the type it last heard, as it showed that telegraph.
        Vector3 c = Pos();
        // The square of the aura's red circle of 10; the pillar branch lowers it to 36 for its
        // circle of 6. Change a circle and its square together.
        float sqr = 100;
        if (m_skillType != 0) {
            Effect("AuraSpinningShadow", c + Vector3{0, 0.5f, 0});
            Sound(SoundType::FireExplosion, c);
        } else {
            // Over a ledge the blast lands on the mesh below the decal's spot.
            c = GlobalCtrl::GetNavMeshPoint(Pos() + Forward() * 5, 10) + Vector3{0, 0.5f, 0};
            sqr = 36;
            Effect("ShadowPillarBlast", c);
            Sound(SoundType::FireExplosion, c);
        }
        StrikeUnits([&](PlayerUnit* u) { return JudgeAttack(u, c, sqr); }, 2, false);
        return;
    }
    // Only the owner shoots, along the aim sent before the clip began.
    if (!IsOwner()) return;
    Sound(SoundType::AttackMage, Pos());
    FireMageBullet(*this, m_tmpVec, 2, 8, 1);
}

void M_DeathMageCtrl::EndAttack() {
    if (m_isDying) return;
    // The index still names the attack that is ending, so the skill gets the longer pause.
    if (m_attackIndex == 1) Recover(2, 1.5f);
    else Recover(1.5f, 1);
}
