/*
 * Runs the dark mage, which mixes close bolts with two skills that share one cooldown. A second
 * timer, m_skillCircleCD, decides which skill is used: the bomb ring when it has run out,
 * otherwise the pillar. UpdateBehaviour sends the warnings and starts the clip, and ExecuteAttack
 * later branches on the stored attack index.
 */
#include "game/monsters/kinds/M_DarkMageCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/CameraCtrl.h"
#include "game/monsters/RangedCycle.h"

ZARN_REGISTER_BEHAVIOUR(M_DarkMageCtrl);
ZARN_ANIM_EVENT(M_DarkMageCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(M_DarkMageCtrl, EndAttack);

using engine::Vector3;

namespace {
// The order matters: StartAttack plays state 3 + index, so kRing (2) plays state 5 and kPillar (3)
// state 6, as registered below.
enum { kThreeBolts, kOneBolt, kRing, kPillar };
[[maybe_unused]] const bool kClips = CommonMonsterCtrl::RegisterAttackClips(
    "DarkMage",
    AttackClip("Volley", 3, 1.1f, {{0.5f, "ExecuteAttack"}, {1.05f, "EndAttack"}}) + ",\n" +
        AttackClip("Bolt", 4, 0.9f, {{0.4f, "ExecuteAttack"}, {0.85f, "EndAttack"}}) + ",\n" +
        AttackClip("Ring", 5, 1.4f, {{0.8f, "ExecuteAttack"}, {1.35f, "EndAttack"}}) + ",\n" +
        AttackClip("Pillar", 6, 1.5f, {{0.9f, "ExecuteAttack"}, {1.45f, "EndAttack"}}));
}  // namespace

void M_DarkMageCtrl::BindKindCalls(engine::net::NetObject& net) {
    BindFromRunner(net, "PrepareSkill", &M_DarkMageCtrl::PrepareSkill);
    BindFromRunner(net, "PrepareSkill2", &M_DarkMageCtrl::PrepareSkill2);
}

void M_DarkMageCtrl::Update() {
    // Counted before RunGate, so the ring's timer keeps running while the gate holds back the
    // behaviour.
    if (m_skillCircleCD > 0) m_skillCircleCD -= engine::Time::deltaTime;
    FollowRing();
    if (RunGate()) UpdateBehaviour();
}

void M_DarkMageCtrl::UpdateBehaviour() {
    if (!ThinkGate(15, 1)) return;
    PlayerUnit* target = TargetOrIdle();
    if (!target) return;
    TickSkillCD();
    Vector3 p = target->GetTransform()->position();
    if (EvadeIfThreatened(p, 8, 3, 5)) return;
    float d = Reach(target);
    if (d < 10 && m_skillCD < 0) {
        if (!StopAndFace(p, 30)) return;
        if (!SendToAll("PrepareSkill")) PrepareSkill();
        m_skillCD = DrawSkillCD(15, 10, 7);
        // InitSpecial starts the timer at 25, so skills in the first 25 s are pillars. After a
        // ring, a skill 15 s later finds 10 s left and is a pillar again.
        if (m_skillCircleCD <= 0) {
            m_skillCircleCD = 25;
            StartAttack(kRing);
        } else {
            // The pillar gets a red circle on top of the common telegraph; the ring doesn't.
            if (!SendToAll("PrepareSkill2")) PrepareSkill2();
            StartAttack(kPillar);
        }
        return;
    }
    if (d < 5) {
        if (!StopAndFace(p, 10)) return;
        SendAim(p);
        // Draws between the volley (0) and the single bolt (1); higher indices are the skills.
        StartAttack(engine::Random::Range(0, 2));
        return;
    }
    SetDestination(p);
}

void M_DarkMageCtrl::StartAttack(int index) { StartAnim(3 + index, index); }

void M_DarkMageCtrl::PrepareSkill() {
    if (m_transform) Telegraph("EarthPrepare", 0.2f);
}

void M_DarkMageCtrl::PrepareSkill2() {
    if (m_transform) ShowSkillRange(false, 6, Pos() + Forward() * 5);
}

bool M_DarkMageCtrl::JudgeAttack(PlayerUnit* u, Vector3 cenPos) const { return InCircle(u, cenPos, 6); }

void M_DarkMageCtrl::ExecuteAttack() {
    // Done before the dying check, so that death in mid-cast doesn't leave the circle on the
    // ground.
    RecycleSkillRange();
    if (m_isDying) return;
    switch (m_attackIndex) {
        case kRing: CastRing("RotateBombDark", 2, 10); return;
        case kPillar: {
            CameraCtrl::Shake(0.5f, 0);
            // Uses the same 5 ahead as the red circle, but is worked out again at the hit, put on
            // the nav mesh and raised by 0.5. Effect, sound and damage share this centre.
            Vector3 c = GlobalCtrl::GetNavMeshPoint(Pos() + Forward() * 5, 10) + Vector3{0, 0.5f, 0};
            Effect("ShadowPillarBlast", c);
            Sound(SoundType::FireExplosion, c);
            StrikeUnits([&](PlayerUnit* u) { return JudgeAttack(u, c); }, 2, false);
            return;
        }
        default: {
            if (!IsOwner()) return;
            Sound(SoundType::AttackMage, Pos());
            Vector3 aim = m_tmpVec, r = Right();
            int count = m_attackIndex == kOneBolt ? 1 : 3;
            // The straight shot comes first, so a count of 1 fires only that. The others mix two
            // parts aim with one part right, about 26.6 degrees to either side when the aim is
            // level with the facing.
            const Vector3 dirs[] = {aim, Unit(aim * 2 + r), Unit(aim * 2 - r)};
            for (int i = 0; i < count; ++i) FireMageBullet(*this, dirs[i], 1.5f, 8, 1);
        }
    }
}

void M_DarkMageCtrl::EndAttack() {
    if (m_isDying) return;
    Recover(2, 1.5f);
}
