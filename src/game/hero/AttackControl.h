#pragma once
// The attack area on the HUD (lower right): pressing it holds attack, dragging it aims in
// manual-aim mode. With the pad on the triggers decide the attack flag and the right stick
// aims; Space or J also hold attack, and the keys 1-6 press the six skill slots.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/resources/Templates.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Image;
}
class PlayerCtrl;

class AttackControl : public engine::Behaviour,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler,
                      public engine::PointerExitHandler {
public:
    ZARN_BEHAVIOUR(AttackControl)
    static bool m_isDown;    // the area is touched
    static bool m_isAiming;  // the aim arrow was steered this frame
    static engine::Transform* m_transformJudge;  // the area's upper-left corner marker

    engine::Image* m_imageRange = nullptr;  // the aim range, shown while held in manual aim
    engine::Transform* m_transformFirst = nullptr;  // the control's parent at rest
    engine::Transform* m_transformLast = nullptr;   // its parent while held (in front)
    engine::Transform* m_transformLeftUp = nullptr;
    engine::Transform* m_transformDis = nullptr;  // fixes the drag threshold

    engine::Transform* m_transform = nullptr;
    bool m_isFirstDown = true;
    float m_disMove = 0;  // drag threshold, screen pixels
    engine::Vector2 m_baseMovePos;
    bool m_isStartAim = false;

    void Step();
    void PadAimStep(PlayerCtrl& hero);
    void TouchAimStep(PlayerCtrl& hero);
    void ResetControl();

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void Start() override;
    void Update() override { Step(); }
    void OnDestroy() override;

private:
    bool m_keyHeld = false;  // the attack key's state last frame
};
