/*
 * Turns the on-screen attack area, keyboard and pad into the hero's attack flag and aim direction.
 * Pointer events record the press, and Step, meant to run every frame, merges it with the keys and
 * triggers and then runs pad aiming before touch aiming. Both go through Aim, which rotates the
 * hero's arrow and raises m_isAiming. Auto-aim, a dying player or no hero skips manual aiming and
 * resets the control.
 */
#include "game/hero/AttackControl.h"

#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameSetting.h"
#include "game/hero/HeroInput.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/hero/XBox.h"
#include "game/player/Player.h"

using engine::Input;
using engine::Vector2;
using engine::Vector3;

bool AttackControl::m_isDown = false;
bool AttackControl::m_isAiming = false;
engine::Transform* AttackControl::m_transformJudge = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(AttackControl::m_isDown, AttackControl::m_isAiming,
                                                 AttackControl::m_transformJudge);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(AttackControl);

namespace {
Vector2 ScreenOf(engine::Transform* t) {
    auto* r = t ? engine::RectTransform::Of(*t) : nullptr;
    return r ? r->ScreenCenter() : Vector2{};
}
void Aim(PlayerCtrl& hero, Vector3 dir) {
    // A near-zero direction has no heading to look along, so the arrow and the aiming flag stay as
    // they are.
    if (!hero.m_transformArrowBase || dir.SqrMagnitude() < 1e-10f) return;
    hero.m_transformArrowBase->SetRotation(engine::Quaternion::LookRotation(dir));
    AttackControl::m_isAiming = true;
}
}  // namespace

void AttackControl::Start() {
    m_transform = &transform();
    m_transformJudge = m_transformLeftUp;
    if (m_imageRange) m_imageRange->object()->SetActive(false);
    m_disMove = Vector2::Distance(ScreenOf(m_transform), ScreenOf(m_transformDis));
}

void AttackControl::OnDestroy() {
    // The pointer is static and would outlive this control, so it is cleared unless another
    // control has replaced it.
    if (m_transformJudge == m_transformLeftUp) m_transformJudge = nullptr;
}

void AttackControl::OnPointerDown(engine::PointerEventData&) {
    PlayerCtrl::m_isAttackPressing = true;
    m_isDown = true;
    if (!PlayerCtrl::m_isAutoAim) {
        if (m_transformLast) transform().SetParent(m_transformLast, true);
        if (m_imageRange) m_imageRange->object()->SetActive(true);
    }
}
void AttackControl::OnPointerUp(engine::PointerEventData&) {
    PlayerCtrl::m_isAttackPressing = false;
    m_isDown = false;
}
// Leaving the area counts as letting go, so the next Step puts the control back.
void AttackControl::OnPointerExit(engine::PointerEventData&) {
    PlayerCtrl::m_isAttackPressing = false;
    m_isDown = false;
}

// Runs on each idle frame, so it checks the parent and the image first and changes them only when
// needed.
void AttackControl::ResetControl() {
    if (m_transformFirst && transform().parent() != m_transformFirst) transform().SetParent(m_transformFirst, true);
    if (m_imageRange && m_imageRange->object()->activeSelf()) m_imageRange->object()->SetActive(false);
    m_isStartAim = false;
}

void AttackControl::Step() {
    m_disMove = Vector2::Distance(ScreenOf(m_transform), ScreenOf(m_transformDis));
    // The keyboard: the attack key holds attack as a press of the area does, and the number
    // keys press the skill slots the HUD shows, as the pad does.
    bool keys = HeroInput::KeysActive();
    bool keyHeld = keys && HeroInput::AttackKeyHeld();
    // Written only when the key changes, so an idle keyboard does not cancel a press made by
    // pointer. Losing keyboard input while the key is held also counts as a release.
    if (keyHeld != m_keyHeld) PlayerCtrl::m_isAttackPressing = keyHeld;
    m_keyHeld = keyHeld;
    // Keys 1 to 6 map to slots 0 to 5.
    if (keys)
        for (int i = 0; i < 6; ++i)
            if (Input::GetKeyDown(engine::Key::Alpha1 + i)) UI_GameUI::SkillSlotPress(i);
    // 1. With the pad on the triggers (or the key) decide the flag every frame.
    if (GameSetting::m_xboxController && !Player::m_isDying)
        PlayerCtrl::m_isAttackPressing = Input::GetAxis(XBox::RT) > 0.2f || Input::GetAxis(XBox::LT) > 0.2f || keyHeld;
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    // 2.
    if (PlayerCtrl::m_isAutoAim || Player::m_isDying || !hero) {
        m_isDown = false;
        ResetControl();
        return;
    }
    // 3.
    m_isAiming = false;
    if (GameSetting::m_xboxController) PadAimStep(*hero);
    if (m_isDown) {
        TouchAimStep(*hero);
        return;
    }
    // Rearmed while nothing is pressed, so the next press records a new starting point.
    m_isFirstDown = true;
    ResetControl();
}

void AttackControl::PadAimStep(PlayerCtrl& hero) {
    float h = Input::GetAxis(XBox::RightStickHorizontal), v = Input::GetAxis(XBox::RightStickVertical);
    // Compares the squared length, so the dead zone is about 0.32: (0.2, 0.2) gives 0.08 and is
    // ignored, (0.3, 0.2) gives 0.13 and aims.
    if (h * h + v * v < 0.1f) return;
    // Right is right: the engine's pad mapping already reports the stick's true sense.
    Aim(hero, HeroInput::CameraFrame({h, v}));
}

void AttackControl::TouchAimStep(PlayerCtrl& hero) {
    const auto& touches = Input::touches();
    if (touches.empty()) {
        m_isDown = false;
        return;
    }
    Vector2 corner = ScreenOf(m_transformJudge);
    Vector2 me = ScreenOf(m_transform);
    for (const engine::Touch& t : touches) {
        // Touches outside the attack corner, such as a finger on another control, take no part in
        // aiming.
        if (t.position.x < corner.x || t.position.y > corner.y) continue;
        if (m_isFirstDown) {
            m_isFirstDown = false;
            m_baseMovePos = t.position;
        }
        // Small finger movement is not aiming: with m_disMove at 80, a drag of (50, 60) is about
        // 78 and does nothing, while (60, 80) is 100 and starts it. The flag then holds until
        // ResetControl, even if the finger comes back.
        if (Vector2::Distance(t.position, m_baseMovePos) > m_disMove) m_isStartAim = true;
        if (!m_isStartAim) continue;
        // The direction runs from the control's own centre, not from where the touch began. With
        // several touches in the area, the last one decides.
        Aim(hero, HeroInput::CameraFrame((t.position - me).Normalized()));
    }
}
