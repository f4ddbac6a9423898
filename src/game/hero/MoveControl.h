#pragma once
// The movement stick on the HUD (left part of the screen): a touch or the left mouse button
// drags the knob (walk near the ring, run beyond), the pad's left stick and the keyboard's
// W A S D / arrows push it too (Shift walks). It ends an auto-walk on arrival or when the
// hero is steered, and plays the stop animation once when the hero comes to rest.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/resources/Templates.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class RectTransform;
class Image;
}  // namespace engine
class PlayerCtrl;

class MoveControl : public engine::Behaviour,
                    public engine::PointerDownHandler,
                    public engine::PointerUpHandler,
                    public engine::PointerExitHandler {
public:
    ZARN_BEHAVIOUR(MoveControl)
    static bool m_isDown;    // the stick is touched
    static bool m_isMoving;  // the stick, pad or keys moved the hero this frame
    static MoveControl* m_instance;

    engine::RectTransform* m_rectTransform = nullptr;        // the control's area
    engine::RectTransform* m_transformMoveCircle = nullptr;  // the ring
    engine::RectTransform* m_transformMoveCenter = nullptr;  // the knob
    engine::RectTransform* m_transformDis1 = nullptr;        // fixes the walking radius
    engine::RectTransform* m_transformDis2 = nullptr;        // fixes the knob's travel
    engine::RectTransform* m_transformMoveStatic = nullptr;  // the ring's place with a fixed stick
    engine::Image* m_imageMoveCenter = nullptr;

    float m_maxX = 0;     // screen x: touches to its right are not the stick's
    float m_disMove = 0;  // walking radius, screen pixels
    float m_disMax = 0;   // knob travel, screen pixels
    bool m_isFirstDown = true;
    engine::Vector2 m_baseMovePos;  // the ring centre of the current touch
    bool m_isStatic = true;         // the stop animation has played
    bool m_isWalk = true;

    // In front of the other controls while pressed, back behind them on release.
    static void MouseDown();
    static void MouseUp();

    // One frame of the stick's steps (Update calls it).
    void Step();
    // Whether the touches moved the hero this frame.
    bool TouchStep(PlayerCtrl& hero);
    // Whether the pad's left stick did.
    bool PadStep(PlayerCtrl& hero);
    // Whether the keys did.
    bool KeyStep(PlayerCtrl& hero);

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void Start() override;
    void Update() override { Step(); }
    void OnDestroy() override {
        if (m_instance == this) m_instance = nullptr;
    }

private:
    void Measure();
    // Velocity and facing for a move direction (world, on the ground).
    void Drive(PlayerCtrl& hero, engine::Vector3 dir);
};
