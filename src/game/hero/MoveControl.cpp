/*
 * Turns a touch, the pad's stick or the keys into a velocity on the hero's agent, a facing and a
 * walk or run animation. The pointer events only set m_isDown and the draw order; Step does the
 * work each frame. It measures the screen radii, leaves early for a dying or absent hero, ends an
 * auto-walk that has arrived, then tries PadStep, KeyStep and TouchStep. Whichever finds input
 * sets m_isWalk and calls Drive, and Step picks the animation from the same flag.
 */
#include "game/hero/MoveControl.h"

#include <cmath>

#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/content/GamePlace.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GameSetting.h"
#include "game/hero/HeroInput.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/XBox.h"
#include "game/player/Player.h"

using engine::Input;
using engine::Vector2;
using engine::Vector3;

bool MoveControl::m_isDown = false;
bool MoveControl::m_isMoving = false;
MoveControl* MoveControl::m_instance = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(MoveControl::m_isDown, MoveControl::m_isMoving,
                                                 MoveControl::m_instance);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(MoveControl);

namespace {
// Runs every frame for the ring and the knob, so SetActive is reached only when the state really
// changes. A null rectangle is ignored.
void Show(engine::RectTransform* r, bool on) {
    if (r && r->object()->activeSelf() != on) r->object()->SetActive(on);
}
// Places a child rectangle so that its pivot lies at a screen point.
void PlaceAt(engine::RectTransform* r, Vector2 screen) {
    engine::RectTransform* parent = r ? r->parentRect() : nullptr;
    Vector2 local;
    if (parent && parent->ScreenToLocal(screen, local)) r->SetAnchoredPosition(local);
}
// Dropping the path alone could leave the hero gliding on with his last velocity, so that is
// zeroed as well.
void StopAutoWalk(PlayerCtrl& hero) {
    Player::m_isAutoGoing = false;
    if (hero.m_navAgent) {
        hero.m_navAgent->ResetPath();
        hero.m_navAgent->SetVelocity({});
    }
}
}  // namespace

void MoveControl::MouseDown() {
    if (m_instance) m_instance->transform().SetSiblingIndex(4);
}

void MoveControl::MouseUp() {
    if (m_instance) m_instance->transform().SetSiblingIndex(1);
}

void MoveControl::OnPointerDown(engine::PointerEventData&) {
    m_isDown = true;
    MouseDown();
}
void MoveControl::OnPointerUp(engine::PointerEventData&) {
    m_isDown = false;
    MouseUp();
}
// Only the draw order is restored. m_isDown stays set, so a drag that leaves the control's area
// keeps steering until release.
void MoveControl::OnPointerExit(engine::PointerEventData&) { MouseUp(); }

void MoveControl::Start() {
    m_instance = this;
    if (!m_rectTransform) m_rectTransform = engine::RectTransform::Of(object());
    Measure();
    Show(m_transformMoveCircle, false);
    Show(m_transformMoveCenter, false);
}

// Screen distances follow the window's size, so they are measured again each frame.
void MoveControl::Measure() {
    // A missing rectangle leaves its value as it was. While m_disMove is still 0, any displacement
    // of the touch counts as a run.
    if (m_rectTransform) m_maxX = m_rectTransform->ScreenRect().x + m_rectTransform->ScreenRect().width;
    if (!m_transformMoveCircle) return;
    Vector2 c = m_transformMoveCircle->ScreenCenter();
    if (m_transformDis1) m_disMove = Vector2::Distance(c, m_transformDis1->ScreenCenter());
    if (m_transformDis2) m_disMax = Vector2::Distance(c, m_transformDis2->ScreenCenter());
}

// Reads m_isWalk, so the caller must set it first. dir has to be a unit vector, because it is
// multiplied by the speed.
void MoveControl::Drive(PlayerCtrl& hero, Vector3 dir) {
    float speed = m_isWalk ? Player::GetWalkSpeed() : Player::GetMoveSpeed(true);
    if (hero.m_navAgent) hero.m_navAgent->SetVelocity(dir * speed);
    hero.SetForward(dir);
}

bool MoveControl::TouchStep(PlayerCtrl& hero) {
    const auto& touches = Input::touches();
    // With no touch left the press is over, even if no pointer-up event reached this control.
    if (touches.empty()) {
        m_isDown = false;
        return false;
    }
    for (const engine::Touch& t : touches) {
        if (t.position.x > m_maxX) continue;
        Vector2 centre;
        if (GameSetting::m_fixedRocker && m_transformMoveStatic) {
            centre = m_transformMoveStatic->ScreenCenter();
        } else {
            // A floating stick takes its centre from where the press began. The displacement is
            // zero in that frame, so the hero waits until the finger moves. Step arms the flag
            // again once the stick is released.
            if (m_isFirstDown) {
                m_isFirstDown = false;
                m_baseMovePos = t.position;
                PlaceAt(m_transformMoveCircle, t.position);
            }
            centre = m_baseMovePos;
        }
        Vector2 d = t.position - centre;
        float c = d.Magnitude();
        Vector2 u = c > 0.00001f ? d / c : Vector2{};
        // With m_disMove at 100 pixels, a displacement up to 30 is a dead zone, one up to 100
        // walks and a longer one runs. The knob follows the finger but stops m_disMax from the
        // centre.
        if (c > 0.3f * m_disMove) {
            PlaceAt(m_transformMoveCenter, c > m_disMax ? centre + u * m_disMax : t.position);
            if (m_imageMoveCenter) m_imageMoveCenter->color = {1, 1, 1, 1};
            Vector3 dir = HeroInput::CameraFrame(u).Normalized();
            m_isWalk = c <= m_disMove;
            Drive(hero, dir);
            CameraCtrl::m_moving = true;
            return true;
        }
        // Inside the dead zone the knob rests half transparent at the centre, and the loop goes on
        // to the next touch.
        PlaceAt(m_transformMoveCenter, centre);
        if (m_imageMoveCenter) m_imageMoveCenter->color = {1, 1, 1, 0.5f};
    }
    return false;
}

bool MoveControl::PadStep(PlayerCtrl& hero) {
    float h = Input::GetAxis(XBox::LeftStickHorizontal), v = Input::GetAxis(XBox::LeftStickVertical);
    float a = std::sqrt(h * h + v * v);
    // The tilt only chooses between the two speeds: (0.3, 0.2) has length 0.36 and walks, (0.4,
    // 0.3) has 0.5 and runs. The negated test also rejects a NaN axis.
    if (!(a > 0.1f)) return false;
    m_isWalk = a <= 0.4f;
    Drive(hero, HeroInput::CameraFrame({h, v}).Normalized());
    return true;
}

bool MoveControl::KeyStep(PlayerCtrl& hero) {
    if (!HeroInput::KeysActive()) return false;
    Vector2 k = HeroInput::KeyStick();
    if (k.SqrMagnitude() < 0.5f) return false;
    m_isWalk = Input::GetKey(engine::Key::LeftShift) || Input::GetKey(engine::Key::RightShift);
    // Normalizing keeps a diagonal from being faster than a straight move.
    Drive(hero, HeroInput::CameraFrame(k).Normalized());
    return true;
}

void MoveControl::Step() {
    m_instance = this;
    Measure();
    // 1.
    if (GameSetting::m_fixedRocker && m_transformMoveCircle && m_transformMoveStatic)
        PlaceAt(m_transformMoveCircle, m_transformMoveStatic->ScreenCenter());
    // 2.
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    if (Player::m_isDying || !hero) {
        m_isDown = false;
        m_isMoving = false;
        Show(m_transformMoveCircle, GameSetting::m_fixedRocker);
        Show(m_transformMoveCenter, false);
        return;
    }
    // 3. Arrival of the navigation screen's auto-walk.
    engine::NavMeshAgent* agent = hero->m_navAgent;
    // The limit is a squared distance, so the walk ends about 2.45 units from the destination.
    // While a path is pending the test is put off.
    if (Player::m_isAutoGoing && agent && !agent->pathPending() &&
        (hero->transform().position() - agent->destination()).SqrMagnitude() < 6) {
        StopAutoWalk(*hero);
        hero->PlayIdleAnimation();
    }
    // The agent does not turn the hero; an auto-walk faces him along his way.
    if (Player::m_isAutoGoing && agent) hero->SetForward(agent->velocity());
    // 4.
    engine::Quaternion arrow =
        hero->m_transformArrowBase ? hero->m_transformArrowBase->rotation() : engine::Quaternion{};
    // 5, 6. The pad, then the keys, then a touch on the stick, which wins.
    m_isMoving = false;
    if (GameSetting::m_xboxController) m_isMoving = PadStep(*hero);
    if (!m_isMoving) m_isMoving = KeyStep(*hero);
    if (m_isDown) m_isMoving = TouchStep(*hero);
    else m_isFirstDown = true;
    // 7.
    if (m_isMoving) {
        if (Player::m_isAutoGoing) StopAutoWalk(*hero);
        if (m_isWalk) hero->PlayWalkAnimation();
        else hero->PlayRunAnimation();
        m_isStatic = false;
    } else if (!m_isStatic) {
        // This latch makes the stop animation play once per halt. Outside a city the hero rests in
        // battle idle, the one state from which PlayerCtrl::AutoAttack starts an attack; an
        // unknown place counts as outside.
        m_isStatic = true;
        bool city = Player::m_curPlace && Player::m_curPlace->m_type == PlaceType::City;
        if (city) hero->PlayIdleAnimation();
        else hero->PlayBattleIdleAnimation();
    }
    // 8.
    Show(m_transformMoveCircle, m_isDown || GameSetting::m_fixedRocker);
    Show(m_transformMoveCenter, m_isDown);
    // 9.
    if (PlayerCtrl::m_isAutoAim && hero->m_transformArrowBase) hero->m_transformArrowBase->SetRotation(arrow);
}
