// What every monster does each frame before its kind decides: the HP bar, the owner's
// timers and status effects, turning, walking and idling, targeting, the obstacle ray and
// the arrow evasion.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Figure.h"
#include "game/allies/SummonCtrl.h"
#include "game/content/Monster.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/HUD_Blood.h"
#include "game/hero/HUD_Widgets.h"
#include "game/core/Turning.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"

using engine::Vector3;

using turning::AngleBetween;
using turning::TargetDistanceSqr;

// Poison outranks the share of HP, so a poisoned monster shows blue at any health. The limits are
// strict: a share of exactly 0.7 is already yellow, and exactly 0.3 is already red.
engine::Color CommonMonsterCtrl::GetHPBarColor(float share, bool poisoned) {
    if (poisoned) return {0.4f, 0.4f, 0.8f, 1};
    if (share > 0.7f) return {0, 0.6f, 0, 1};
    if (share > 0.3f) return {0.5f, 0.5f, 0, 1};
    return {0.5f, 0.15f, 0, 1};
}

// CommonUpdate calls this before its ownership test, so the bar is kept up on the owner and on the
// copies alike.
void CommonMonsterCtrl::UpdateHPBar() {
    HUD_Blood* bar = m_hud.Get();
    if (!bar) return;
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    engine::Camera* cam = CameraCtrl::m_camera;
    Vector3 pos = m_transform->position();
    bool shown = false;
    if (hero && cam && CameraCtrl::m_transform) {
        Vector3 heroPos = hero->transform().position();
        Vector3 camPos = CameraCtrl::m_transform->position();
        // Two conditions: the hero is within 30 units (900 is the square), and the monster lies on
        // the hero's side of the camera. Without the dot product, a monster behind the camera
        // could project to a false point on the screen.
        shown = (pos - heroPos).SqrMagnitude() < 900 && Vector3::Dot(camPos - pos, camPos - heroPos) > 0;
    }
    if (!shown) {
        // A hidden bar is parked far off the screen and stays bound to the monster. Its value and
        // colour are not refreshed until it is shown again.
        HUDPlace::AtScreen(bar->m_transform, {5000, 5000, 0});
        return;
    }
    HUDPlace::AtScreen(bar->m_transform, cam->WorldToScreenPoint(engine::Figure::BarPoint(m_figure, pos, m_height)));
    // A limit of 0 gives an empty bar instead of a division by zero, and the clamp keeps an
    // overkill such as -5 of 100 at 0.
    float share = m_hpLimit > 0 ? (float)std::clamp(m_hp / m_hpLimit, 0.0, 1.0) : 0;
    if (HUDBarMoved(bar->m_slider->value(), share)) bar->m_slider->SetValueWithoutNotify(share);
    bar->m_image->color = GetHPBarColor(share, m_skillState->m_poisonLeftTime > 0);
}

// Returns true only on the owner's copy, and only when no dizziness, attack, turn or backstab
// holds the monster. Copies just follow the network state and get false, so they run none of the
// timers below.
bool CommonMonsterCtrl::CommonUpdate() {
    UpdateHPBar();
    float dt = engine::Time::deltaTime;
    if (!IsOwner()) {
        FollowNetwork(dt);
        return false;
    }
    CMSkillState& s = *m_skillState;
    // Recovery is scaled by the frame time and capped at the limit, before this frame's poison is
    // taken off.
    if (m_monster) m_hp = std::min(m_hp + (double)m_monster->m_info.m_hpRecovery * dt, m_hpLimit);
    if (m_attackTime > 0) m_attackTime -= dt;
    if (m_evadeCD > 0) m_evadeCD -= dt;
    if (m_isRotating) Rotating(dt);
    if (s.m_poisonLeftTime > 0) {
        s.m_poisonLeftTime -= dt;
        // The poison value is damage per second: 20 at a frame of 0.02 s passes on 0.4. The frame
        // in which the time runs out still charges its full length.
        SufferPoisonDamage(s.m_poisonDamage * dt);
    }
    // These timers may end slightly below zero, so readers must test for "> 0" and not compare
    // with 0.
    for (float* t : {&s.m_dizzyTime, &s.m_trapLeftTime, &s.m_frozenLeftTime, &s.m_rotLeftTime, &s.m_blackHoleTime})
        if (*t > 0) *t -= dt;
    if (s.m_leftPushingTime > 0) {
        s.m_leftPushingTime -= dt;
        // The push vector is a velocity, applied straight to the position for as long as the push
        // lasts.
        SetPosition(m_transform->position() + s.m_pushVec * dt);
    }
    if (s.m_poisonWeakenTime > 0) s.m_poisonWeakenTime -= dt;
    if (s.m_iceLeftTime > 0) {
        s.m_iceLeftTime -= dt;
        // Ice halves the animation speed only while an attack runs; GetMoveSpeed does not look at
        // it.
        if (m_attackTime > 0) SetAnimSpeed(0.5f);
    }
    if (m_backstabTime > 0) m_backstabTime -= dt;
    // A held monster gets no turn to decide, so its skill cooldown is counted down here. When
    // nothing in this test holds it, the cooldown is left untouched.
    if (s.m_dizzyTime > 0 || m_attackTime > 0 || m_isRotating) {
        m_skillCD -= dt;
        return false;
    }
    return m_backstabTime <= 0;
}

// Only the owner counts down and carries out the death here; a copy's countdown runs in
// FollowNetwork. The frame that executes the death still returns true, so the caller treats the
// monster as dying to the end.
bool CommonMonsterCtrl::IsDying() {
    if (!IsOwner() || !m_isDying) return false;
    m_dyingTime -= engine::Time::deltaTime;
    RefreshLook();
    if (m_dyingTime <= 0) {
        ExecuteDeath();
        m_isDying = false;
    }
    return true;
}

// The turn ends when TurnStep reports true or when the time set by StartRotate is used up,
// whichever comes first.
void CommonMonsterCtrl::Rotating(float dt) {
    m_leftRotatingTime -= dt;
    if (m_leftRotatingTime <= 0) m_isRotating = false;
    if (turning::TurnStep(*m_transform, m_rotateVec)) m_isRotating = false;
}

// The height is dropped so that the monster turns on the ground plane. The agent is sent to the
// monster's own position so that it does not walk on during the turn, and the one second limits a
// turn that never reports its end. CommonUpdate returns false meanwhile.
void CommonMonsterCtrl::StartRotate(Vector3 vec) {
    m_rotateVec = {vec.x, 0, vec.z};
    m_isRotating = true;
    PlayMoveAnimation();
    if (m_navAgent && m_navAgent->enabled()) m_navAgent->SetDestination(m_transform->position());
    m_leftRotatingTime = 1;
}

void CommonMonsterCtrl::PlayMoveAnimation() {
    // A table speed of 0 (a monster that never walks) plays its walk at the slowest rate.
    float base = m_monster ? m_monster->m_info.m_moveSpeed : 0;
    // The walk plays in step with the real speed: a table speed of 4 slowed to 2 gives 0.5, and a
    // rooted monster gets the floor of 0.05. This is refreshed on every call, while the state
    // below is set only on a change.
    SetAnimSpeed(base > 0 ? std::max(GetMoveSpeed() / base, 0.05f) : 0.05f);
    if (m_curAnimIndex != 1) {
        m_curAnimIndex = 1;
        SetAnimState(1);
        RecycleSkillRange();
    }
}

void CommonMonsterCtrl::PlayIdleAnimation() {
    // A monster already idle returns here, so repeated calls neither resend the state nor touch
    // the agent.
    if (m_curAnimIndex == 0) return;
    if (m_navAgent && m_navAgent->enabled()) m_navAgent->SetDestination(m_transform->position());
    m_curAnimIndex = 0;
    SetAnimState(0);
    SetAnimSpeed(1);
    RecycleSkillRange();
}

// Trap and frost stop the monster outright; the swamp factor only scales what is left, and only
// while poison time runs.
float CommonMonsterCtrl::GetMoveSpeed() const {
    const CMSkillState& s = *m_skillState;
    if (s.m_trapLeftTime > 0 || s.m_frozenLeftTime > 0) return 0;
    float speed = m_monster ? m_monster->m_info.m_moveSpeed : 0;
    if (s.m_poisonLeftTime > 0) speed *= s.m_swampMoveFactor;
    return speed;
}

// Walking starts only on a complete path. A missing agent, a refused point or a partial path falls
// back to idle, and callers are not told which.
void CommonMonsterCtrl::SetDestination(Vector3 des) {
    if (!m_navAgent || !m_navAgent->enabled() || !m_navAgent->SetDestination(des) ||
        m_navAgent->pathStatus() != engine::NavMeshPathStatus::PathComplete) {
        PlayIdleAnimation();
        return;
    }
    m_navAgent->speed = GetMoveSpeed();
    PlayMoveAnimation();
}

float CommonMonsterCtrl::GetAngle(Vector3 targetPos) const {
    Vector3 v = targetPos - m_transform->position();
    // Without the height, a target on higher ground does not widen the angle.
    v.y = 0;
    return AngleBetween(m_transform->forward(), v);
}

// Picks the nearest unit inside the battle distance by comparing squares. With a distance of 10
// the search starts at 100; a hero 6 away lowers it to 36, and a summon 5 away then wins with 25.
// On a tie the earlier candidate stays, so heroes go before summons.
PlayerUnit* CommonMonsterCtrl::GetAttackTarget() {
    Vector3 pos = m_transform->position();
    float best = m_battleJugeDis * m_battleJugeDis;
    PlayerUnit* choice = nullptr;
    if (!NetworkPlayer::m_isMultiPlayer) {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (hero) {
            float d = TargetDistanceSqr(pos, hero->transform().position());
            if (d < best && Player::m_skillState.m_invisibleTime <= 0 && !Player::m_isDying) {
                choice = hero;
                best = d;
            }
        }
    } else {
        for (const auto& handle : NetworkPlayer::m_listPlayerCtrl) {
            PlayerCtrl* hero = handle.Get();
            if (!hero) continue;
            float d = TargetDistanceSqr(pos, hero->transform().position());
            // Each hero's own network state is asked, since the Player statics hold a single
            // hero's values.
            if (d < best && hero->m_network.m_invisibleTime <= 0) {
                choice = hero;
                best = d;
            }
        }
    }
    for (SummonCtrl* summon : GlobalCtrl::m_listSummonCtrl) {
        if (!summon || summon->m_hp < 0) continue;
        float d = TargetDistanceSqr(pos, summon->transform().position());
        if (d < best) {
            choice = summon;
            best = d;
        }
    }
    // With nobody in range, an attacking-side monster keeps its set target at whatever distance;
    // the others get null.
    if (!choice && m_isAttackSide) return m_attackTarget;
    return choice;
}

bool CommonMonsterCtrl::HasObstacle(Vector3 pos) {
    // The ray starts 1 unit up and just outside the monster's radius so that it does not begin in
    // its own body. It ends 1 unit short of the target: 6 units away means a ray of 5.
    Vector3 start = m_transformCircle->position() + Vector3{0, 1, 0} + m_transform->forward() * (m_radius + 0.1f);
    Vector3 dir{pos.x - start.x, 0, pos.z - start.z};
    float dis = dir.Magnitude() - 1;
    if (dis <= 0) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(start, dir.Normalized(), hit, dis)) return false;
    engine::Object* o = hit.object();
    return o && o->CompareTag("Untagged");
}

void CommonMonsterCtrl::StartEvadeArrow(Vector3 targetPosition, float evadeCD, float range) {
    m_leftEvadingTime = 2;
    m_evadeCD = evadeCD;
    m_arrowEvade = 0;
    m_isEvading = true;
    Vector3 pos = m_transform->position();
    Vector3 to = targetPosition - pos;
    float dis = to.Magnitude();
    Vector3 dir = dis > 1e-5f ? to / dis : Vector3{};
    // Both choices are perpendicular to the target direction on the ground: facing {0, 0, 1} gives
    // {1, 0, 0} or {-1, 0, 0}.
    Vector3 side = engine::Random::Range(0, 2) == 0 ? Vector3{dir.z, 0, -dir.x} : Vector3{-dir.z, 0, dir.x};
    if (m_navAgent && m_navAgent->enabled()) {
        // Inside the range the monster only sidesteps; farther out it also moves 2 units forward,
        // so dodging still brings it closer.
        Vector3 aim = dis < range ? pos + side * 1.5f : pos + dir * 2 + side * 2;
        m_navAgent->SetDestination(GlobalCtrl::GetNavMeshPoint(aim, 10));
        m_navAgent->speed = GetMoveSpeed();
    }
    PlayMoveAnimation();
}

bool CommonMonsterCtrl::EvadingArrow() {
    if (!m_isEvading) return false;
    float dt = engine::Time::deltaTime;
    m_leftEvadingTime -= dt;
    bool agent = m_navAgent && m_navAgent->enabled();
    if (agent) m_navAgent->speed = GetMoveSpeed();
    PlayMoveAnimation();
    m_skillCD -= dt;
    // Without an agent the destination is the monster's own position, so the evasion ends on this
    // first check. Otherwise it ends within about 0.7 units of the goal or when the time runs out.
    Vector3 des = agent ? m_navAgent->destination() : m_transform->position();
    if ((m_transform->position() - des).SqrMagnitude() < 0.5f || m_leftEvadingTime <= 0) {
        m_isEvading = false;
        return false;
    }
    return true;
}

// The sum grows over several calls until StartEvadeArrow sets it back to 0.
void CommonMonsterCtrl::AddArrowEvade(float factor) { m_arrowEvade += factor; }

float CommonMonsterCtrl::GetCDFactor() const { return Player::m_isPlus ? 0.6f : 1.0f; }
