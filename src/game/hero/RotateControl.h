#pragma once
// The camera drag area on the HUD (right part of the screen): a drag turns the camera about
// the hero and zooms it; the pad's direction pad does the same, and so do the mouse wheel
// (zoom) and a right-button drag (turn and zoom).
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class RectTransform;
}

class RotateControl : public engine::Behaviour,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler,
                      public engine::PointerExitHandler {
public:
    ZARN_BEHAVIOUR(RotateControl)
    static bool m_isDown;  // the area is touched

    engine::RectTransform* m_rectTransform = nullptr;
    float m_minX = 0;  // screen x: touches to its left are not the camera's
    // Sensitivity by the settings' vertical and horizontal choice (0-2).
    std::array<float, 3> m_verticalRoate{1, 2, 4};
    std::array<float, 3> m_horizontalRotate{1, 2, 3};

    void Step();
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void Update() override { Step(); }

private:
    float Vertical() const;
    float Horizontal() const;
    // Zooms by `dis` times the vertical factor and turns by `degrees` times the horizontal.
    void Turn(float dis, float degrees) const;
};
