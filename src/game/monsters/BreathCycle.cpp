/*
 * Runs a breathing monster from approach to recovery. Update drives a thinking step on every few
 * frames, which evades, walks, turns or starts an attack; the attack's animation then raises
 * GenEffect, ExecuteAttack and EndAttack to spray, strike and recover. The attack index set by
 * ChooseAttack links the two halves, since ExecuteAttack reads it later to tell a bite from a
 * breath. SprayPos and SprayDir serve both the visible spray and the hit, and the held effect
 * handle lets the spray follow the head until it is released.
 */
#include "game/monsters/BreathCycle.h"

#include <algorithm>

#include "engine/anim/AnimEvents.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/content/Monster.h"
#include "game/core/SoundManager.h"
#include "game/monsters/HitShapes.h"
#include "game/player/Player.h"

using engine::Vector3;

ZARN_ANIM_EVENT(BreathCycleCtrl, GenEffect);
ZARN_ANIM_EVENT(BreathCycleCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(BreathCycleCtrl, EndAttack);

namespace {
constexpr float kBusyTime = 6;
}  // namespace

int BreathCycleCtrl::Draw(int n) { return engine::Random::Range(0, n); }

void BreathCycleCtrl::FindPoints() {
    // Body sprays need no points, and a head already found means an earlier spawn of this pooled
    // body did the work.
    if (m_record.sprayFrom == SprayFrom::Body || m_transformHead || !m_transform) return;
    // A body made from a figure look has no such points: its head, and its snout ahead of it.
    auto point = [&](engine::Transform*& field, const char* name, Vector3 local) {
        // A child with the right name wins over a made one, so a template's own points are kept.
        if (!field) field = transform().Find(name);
        if (field) return;
        engine::Object* o = engine::Object::Create(name, &transform());
        o->transform().SetLocalPosition(local);
        field = &o->transform();
    };
    // With height 2 and radius 0.5 the head sits at (0, 1.6, 0.3) and the jaw at (0, 1.4, 0.65),
    // so the breath points ahead and slightly down.
    point(m_transformHead, "Head", {0, m_height * 0.8f, m_radius * 0.6f});
    if (m_record.sprayFrom == SprayFrom::Jaw) point(m_transformJaw, "Jaw", {0, m_height * 0.7f, m_radius * 1.3f});
}

Vector3 BreathCycleCtrl::SprayPos() const {
    switch (m_record.sprayFrom) {
        case SprayFrom::Jaw: return m_transformJaw ? m_transformJaw->position() : m_transform->position();
        case SprayFrom::Head: return m_transformHead ? m_transformHead->position() : m_transform->position();
        case SprayFrom::Body: break;
    }
    return m_transform->position() + Vector3{0, 1, 0};
}

// The head-to-jaw vector is not normalised, and it is zero when both points coincide.
Vector3 BreathCycleCtrl::SprayDir() const {
    if (m_record.sprayFrom != SprayFrom::Jaw || !m_transformHead || !m_transformJaw) return m_transform->forward();
    return m_transformJaw->position() - m_transformHead->position();
}

void BreathCycleCtrl::Update() {
    if (IsDying()) return;  // a held spray stays where it is until released or spent
    // Moved ahead of the gate below, so the spray stays on the jaw even in frames where the
    // monster may not act.
    if (m_record.followsJaw) UpdateEffectPosition();
    if (CommonUpdate() && !EvadingArrow()) UpdateBehaviour();
}

void BreathCycleCtrl::UpdateEffectPosition() {
    InstantEffectCtrl* e = m_durativeEffect.Get();
    if (!e) return;
    e->transform().SetPosition(SprayPos());
    Vector3 dir = SprayDir();
    // A near-zero direction has no facing to look along; the spray then keeps its last rotation.
    if (dir.SqrMagnitude() > 1e-10f) e->transform().SetRotation(engine::Quaternion::LookRotation(dir));
}

void BreathCycleCtrl::UpdateBehaviour() {
    // Runs each frame, ahead of the interval check, because it is scaled by one frame's time. From
    // 20 with the default record it falls to 12 in 1.6 seconds.
    if (m_battleJugeDis > m_record.aggroFloor) m_battleJugeDis -= m_record.aggroDecay * engine::Time::deltaTime;
    else m_battleJugeDis = m_record.aggroFloor;
    if (engine::Time::frameCount % m_updateInteval != 0) return;
    PlayerUnit* target = GetAttackTarget();
    if (!target) {
        PlayIdleAnimation();
        return;
    }
    Vector3 p = target->GetTransform()->position();
    if (m_evadeCD <= 0 && m_arrowEvade >= m_record.evadeThreat) {
        StartEvadeArrow(p, m_record.evadeCD, m_record.evadeDis);
        return;
    }
    Vector3 pos = m_transform->position();
    // With the default reach of 2, a target of radius 0.5 whose centre is 2.4 away counts as 1.9
    // and is attacked; with centreReach it is not.
    float d = Vector3::Distance(pos, p) - (m_record.centreReach ? 0 : target->GetRadius());
    if (d < m_record.reach) {
        // Its own position as the destination stops the walk before it turns or strikes.
        if (m_navAgent && m_navAgent->enabled()) m_navAgent->SetDestination(pos);
        if (GetAngle(p) > TurnAngle(d)) {
            StartRotate(p - pos);
            return;
        }
        StartAttack(d);
        return;
    }
    SetDestination(p);
}

void BreathCycleCtrl::StartAttack(float d) {
    m_curAnimIndex = -1;
    m_attackTime = kBusyTime;
    SetAnimState(ChooseAttack(d));
    SetAnimSpeed(1);
}

void BreathCycleCtrl::GenEffect(int type) {
    // Every copy sprays from its own animation; a spray already held is not cut short, the
    // hold simply moves to the new one.
    const char* name = SprayName(type);
    if (!name) return;
    m_durativeEffect = EffectHandle(InstantEffectCtrl::GenBreath(name, SprayPos(), SprayDir(), SprayTime(type)));
    if (m_record.sprayFrom == SprayFrom::Head) SoundManager::Play3D(SoundType::AttackMage, SprayPos(), 1);
}

void BreathCycleCtrl::ExecuteAttack() {
    if (m_isDying) return;
    Vector3 pos = m_transform->position();
    if (IsBreath()) {
        // Measured from the body along the flat breath, whatever the tilt of the head.
        Vector3 dir = m_record.breathAlongForward ? m_transform->forward() : hitshape::Flat(SprayDir());
        if (m_record.breathHitSound)
            SoundManager::Play3D(SoundType::AttackMage, m_record.sprayFrom == SprayFrom::Body ? pos : SprayPos(), 1);
        hitshape::ForEachUnit([&](PlayerUnit* u) {
            if (hitshape::Line(u, pos, dir, m_record.breathLength, m_record.breathWidth))
                Strike(u, m_record.breathFactor, false);
        });
        return;
    }
    // Only two bite shapes exist, so a bite index above 1 uses the second.
    int i = std::clamp(m_attackIndex, 0, 1);
    Vector3 fwd = m_transform->forward();
    hitshape::ForEachUnit([&](PlayerUnit* u) {
        if (hitshape::Line(u, pos, fwd, m_record.biteLength[i], m_record.biteWidth[i])) Strike(u, 1, true);
    });
}

void BreathCycleCtrl::EndAttack() {
    // A late end event must not put the idle state over the death animation.
    if (m_isDying) return;
    m_attackTime = Player::m_difficulty > GameDifficulty::Normal ? m_record.recoveryHard : m_record.recovery;
    SetAnimState(0);
    SetAnimSpeed(1);
    if (m_record.releasesAtEnd) RecycleDurativeEffect();
    AfterEnd();
}
