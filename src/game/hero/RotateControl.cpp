/*
 * Polls the pad, the mouse and the touches once per Update and turns their movement into camera
 * distance and a yaw of the camera's focus. The pointer handlers only set or clear the static
 * m_isDown, which Step reads to gate the touch part; pad and mouse work without it. Movement goes
 * through Turn, which applies the chosen sensitivities, except the wheel's, which changes the
 * distance directly.
 */
#include "game/hero/RotateControl.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GameSetting.h"
#include "game/hero/AttackControl.h"
#include "game/hero/HeroInput.h"
#include "game/hero/XBox.h"

using engine::Input;
using engine::Vector2;

bool RotateControl::m_isDown = false;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(RotateControl::m_isDown);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(RotateControl);

namespace {
constexpr float kWheelZoom = -1.0f;  // units of distance per wheel step (away zooms in)
}

// The setting is clamped to 0-2, so a value outside the table picks the nearest end instead of
// reading past it.
float RotateControl::Vertical() const { return m_verticalRoate[std::clamp(GameSetting::m_verticalRotation, 0, 2)]; }
float RotateControl::Horizontal() const {
    return m_horizontalRotate[std::clamp(GameSetting::m_horizontalRotation, 0, 2)];
}

void RotateControl::Turn(float dis, float degrees) const {
    CameraCtrl::AddCameraDis(dis * Vertical());
    // The yaw is multiplied on the left, so it turns about the world's up axis however the focus
    // is tilted.
    if (CameraCtrl::m_focus && degrees != 0)
        CameraCtrl::m_focus->SetRotation(engine::Quaternion::AngleAxis(degrees * Horizontal(), engine::Vector3::Up()) *
                                         CameraCtrl::m_focus->rotation());
}

void RotateControl::OnPointerDown(engine::PointerEventData&) { m_isDown = true; }
void RotateControl::OnPointerUp(engine::PointerEventData&) { m_isDown = false; }
void RotateControl::OnPointerExit(engine::PointerEventData&) { m_isDown = false; }

void RotateControl::Step() {
    if (!m_rectTransform) m_rectTransform = engine::RectTransform::Of(object());
    if (m_rectTransform) m_minX = m_rectTransform->ScreenRect().x;
    const float dt = engine::Time::deltaTime;
    if (GameSetting::m_xboxController) {
        float h = Input::GetAxis(XBox::DPadHorizontal), v = Input::GetAxis(XBox::DPadVertical);
        // Testing the squared length gives a round dead zone of about 0.32. The pad's rates are
        // per second, hence dt; touch and mouse deltas are already distances.
        if (h * h + v * v >= 0.1f) Turn(v * -6 * dt, h * -60 * dt);
    }
    // The mouse: the wheel zooms and a right-button drag turns, as a drag of the area does.
    if (HeroInput::KeysActive()) {
        Vector2 wheel = Input::mouseScrollDelta();
        if (wheel.y != 0) CameraCtrl::AddCameraDis(wheel.y * kWheelZoom);
        Vector2 d = Input::mouseDelta();
        if (Input::GetMouseButton(engine::MouseButton::Right) && (d.x != 0 || d.y != 0)) Turn(d.y * -0.01f, d.x * 0.1f);
    }
    if (!m_isDown) return;
    const auto& touches = Input::touches();
    if (touches.empty()) {
        // With no finger on the screen the press is over, even if no up or exit event arrived to
        // clear the flag.
        m_isDown = false;
        return;
    }
    Vector2 judge;
    if (AttackControl::m_transformJudge)
        if (auto* r = engine::RectTransform::Of(*AttackControl::m_transformJudge)) judge = r->ScreenCenter();
    for (const engine::Touch& t : touches) {
        if (t.position.x < m_minX) continue;
        // A finger on the attack area (right of and below its corner) is not the camera's.
        if (AttackControl::m_isDown && AttackControl::m_transformJudge && t.position.x > judge.x &&
            t.position.y < judge.y)
            continue;
        if (t.deltaPosition.x == 0 && t.deltaPosition.y == 0) continue;
        CameraCtrl::m_rotating = true;
        // At the middle horizontal setting a 30 pixel drag to the right gives 30 * 0.1 * 2 = 6
        // degrees. Several moving fingers add up.
        Turn(t.deltaPosition.y * -0.01f, t.deltaPosition.x * 0.1f);
    }
}
