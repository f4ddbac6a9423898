/*
 * Drives a monster that prefers a skill on a cool-down to its ordinary attack. UpdateBehaviour
 * picks the action on think frames; for a skill it sends the telegraph, draws the next cool-down
 * and starts the animation. StartAttack records the choice in m_attackIndex, where 1 means the
 * skill, and the animation's later events read it back: ExecuteAttack to pick SkillHit or
 * OrdinaryHit, EndAttack to pick the recovery. The remaining methods are building blocks from
 * which the kinds put together their hits.
 */
#include "game/monsters/SkillCycle.h"

#include <cmath>

#include "engine/anim/AnimEvents.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/net/NetObject.h"
#include "game/content/Monster.h"
#include "game/core/CameraCtrl.h"
#include "game/core/SoundManager.h"
#include "game/monsters/RangedCycle.h"
#include "game/player/Player.h"

using engine::Vector3;

ZARN_ANIM_EVENT(SkillCycleCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(SkillCycleCtrl, EndAttack);

namespace {
constexpr float kBusyTime = 6;
}  // namespace

// The result indexes cdBase, so it has to stay within 0..2.
int SkillCycleCtrl::DifficultyTier() {
    if (Player::m_difficulty < GameDifficulty::Normal) return 0;
    return Player::m_difficulty == GameDifficulty::Normal ? 1 : 2;
}

void SkillCycleCtrl::Update() {
    if (RunGate()) UpdateBehaviour();
}

void SkillCycleCtrl::UpdateBehaviour() {
    if (m_record.relaxes) {
        if (m_battleJugeDis > m_record.aggroFloor) m_battleJugeDis -= m_record.aggroDecay * engine::Time::deltaTime;
        else m_battleJugeDis = m_record.aggroFloor;
    }
    if (engine::Time::frameCount % m_updateInteval != 0) return;
    PlayerUnit* target = GetAttackTarget();
    if (!target) {
        PlayIdleAnimation();
        return;
    }
    // One think step stands for m_updateInteval frames, so the current frame's time is multiplied:
    // 0.02 s at an interval of 5 takes off 0.1 s. The line is reached only with a target, so the
    // cool-down stands still without one.
    m_skillCD -= engine::Time::deltaTime * m_updateInteval;
    Vector3 p = target->GetTransform()->position();
    if (m_evadeCD <= 0 && m_arrowEvade >= m_record.evadeThreat) {
        StartEvadeArrow(p, m_record.evadeCD, m_record.evadeDis);
        return;
    }
    // Measured to the target's edge, so a large target is in reach from further off.
    float d = Vector3::Distance(Pos(), p) - target->GetRadius();
    auto stop = [&] {
        if (m_navAgent && m_navAgent->enabled()) m_navAgent->SetDestination(Pos());
    };
    // The skill is tested before the ordinary attack, and a due skill keeps the monster turning
    // here even if the target is close enough to hit. With skillReach 8 and reach 2, a target at 5
    // is walked towards while the skill is cooling down.
    if (d < m_record.skillReach && m_skillCD < 0) {
        stop();
        if (GetAngle(p) > m_record.skillAngle) {
            StartRotate(p - Pos());
            return;
        }
        // When SendToAll reports false, the telegraph is run directly on this copy instead.
        if (!SendToAll("PrepareSkill")) PrepareSkill();
        m_skillCD = DrawSkillCD();
        StartAttack(true);
        return;
    }
    if (d < m_record.reach) {
        stop();
        if (GetAngle(p) > OrdinaryTurnAngle(d)) {
            StartRotate(p - Pos());
            return;
        }
        StartOrdinary(d, p);
        return;
    }
    SetDestination(p);
}

float SkillCycleCtrl::DrawSkillCD() const {
    // Both bounds are integers and the upper one is left out: a base of 7 gives 7 to 11 s, before
    // GetCDFactor scales it.
    int m = m_record.cdBase[DifficultyTier()];
    return (float)engine::Random::Range(m, m + 5) * GetCDFactor();
}

// `isRange` means the skill here. A ChooseOrdinary override must not set m_attackIndex to 1, or
// ExecuteAttack and Recovery would take its attack for the skill.
void SkillCycleCtrl::StartAttack(bool isRange) {
    m_curAnimIndex = -1;
    m_attackTime = kBusyTime;
    int state = m_record.skillState;
    if (isRange) m_attackIndex = 1;
    else state = ChooseOrdinary();
    SetAnimState(state);
    SetAnimSpeed(1);
}

void SkillCycleCtrl::ExecuteAttack() {
    RecycleSkillRange();  // even while dying: the wind-up is over
    if (m_isDying) return;
    if (m_attackIndex == 1) {
        if (ShakesOnSkill()) CameraCtrl::Shake(0.5f, 0);
        SkillHit();
    } else {
        OrdinaryHit();
    }
}

bool SkillCycleCtrl::IsHard() const { return Player::m_difficulty > GameDifficulty::Normal; }

float SkillCycleCtrl::Recovery() const {
    if (m_attackIndex == 1) return IsHard() ? m_record.skillRecoveryHard : m_record.skillRecovery;
    return IsHard() ? m_record.recoveryHard : m_record.recovery;
}

void SkillCycleCtrl::EndAttack() {
    if (m_isDying) return;
    m_attackTime = Recovery();
    SetAnimState(0);
    SetAnimSpeed(1);
}

void SkillCycleCtrl::PrepareSkill() {
    if (!m_transform) return;  // a copy whose body is not set up yet
    Telegraph();
}

void SkillCycleCtrl::Telegraph() {
    Effect(m_record.prepareEffect, m_record.prepareHeight);
    float r = m_record.decalRadius;
    switch (m_record.decal) {
        case SkillDecal::None: break;
        case SkillDecal::CircleAtHitCircle: ShowSkillRange(false, r, CirclePos()); break;
        case SkillDecal::CircleAtBody: ShowSkillRange(false, r, Pos()); break;
        case SkillDecal::CircleAhead: ShowSkillRange(false, r, Ahead5()); break;
        case SkillDecal::FanAtHitCircle: ShowSkillRange(true, r, CirclePos()); break;
    }
}

// The handler holds a weak reference, so a call that arrives after the monster is gone does
// nothing; calls that do not come from the owner are dropped.
void SkillCycleCtrl::BindKindCalls(engine::net::NetObject& net) {
    engine::Weak<SkillCycleCtrl> self(this);
    net.Bind("PrepareSkill", [self](const engine::net::CallInfo& i) {
        SkillCycleCtrl* c = self.Get();
        if (c && c->FromOwner(i)) c->PrepareSkill();
    });
}

void SkillCycleCtrl::Effect(const char* name, float height) const {
    InstantEffectCtrl::GenOne(name, nullptr, Pos() + Vector3{0, height, 0}, -1);
}

void SkillCycleCtrl::EffectFacing(const char* name, float height, Vector3 dir) const {
    InstantEffectCtrl::GenOne(name, Pos() + Vector3{0, height, 0}, dir, -1);
}

void SkillCycleCtrl::SkillSound(Vector3 at) const { SoundManager::Play3D(SoundType::FireExplosion, at, 1); }

// Twice forward plus once right leans by atan(1/2), which is 26.57 degrees. Each direction strikes
// separately, so a unit inside two of the lines goes to Strike twice.
void SkillCycleCtrl::ThreeCleaves(const char* effect, float length, float halfWidth, float factor) {
    Vector3 f = Forward(), r = m_transform->right();
    for (Vector3 dir : {f, hitshape::Normalized(f * 2 + r), hitshape::Normalized(f * 2 - r)}) {
        EffectFacing(effect, 0.5f, dir);
        StrikeUnits([&](PlayerUnit* u) { return hitshape::Line(u, CirclePos(), dir, length, halfWidth); }, factor,
                    false);
    }
}

// Flies along m_tmpVec, so a kind that uses this has to fix its aim before the attack starts.
void SkillCycleCtrl::Bolt(float muzzle, float flight) {
    if (!IsOwner()) return;  // the bullet is a network object the other copies see
    SoundManager::Play3D(SoundType::AttackMage, Pos(), 1);
    FireMageBullet(*this, m_tmpVec, muzzle, flight, 1);
}

// The navmesh point is looked up once, so the effect, the sound and the circle share one centre
// even where the ground shifts it away from the spot 5 ahead.
void SkillCycleCtrl::PillarBlast(const char* effect, float factor) {
    Vector3 p = GlobalCtrl::GetNavMeshPoint(Ahead5(), 10) + Vector3{0, 0.5f, 0};
    InstantEffectCtrl::GenOne(effect, nullptr, p, -1);
    SkillSound(p);
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Circle(u, p, 10); }, factor, false);
}

void SkillCycleCtrl::Beam(const char* effect, float height) {
    EffectFacing(effect, height, Forward());
    SoundManager::Play3D(SoundType::AttackMage, Pos(), 1);
    StrikeUnits([&](PlayerUnit* u) { return hitshape::Line(u, CirclePos(), Forward(), 8, 0.5f); }, 1, false);
}
