#pragma once
// The movement stick on the HUD. Only the published state that closing a screen clears is
// here; the stick itself comes with the hero's controls.
#include "engine/core/Behaviour.h"

class MoveControl : public engine::Behaviour {
public:
    static bool m_isDown;    // the stick is touched
    static bool m_isMoving;  // the stick or pad moved the hero this frame
    static MoveControl* m_instance;

    // In front of the other controls while pressed, back behind them on release.
    static void MouseDown();
    static void MouseUp();

    void OnDestroy() override {
        if (m_instance == this) m_instance = nullptr;
    }
    const char* ClassName() const override { return "MoveControl"; }
};
