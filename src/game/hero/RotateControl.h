#pragma once
// The camera drag area on the HUD. Only the published state that closing a screen clears is
// here; the area itself comes with the hero's controls.
#include "engine/core/Behaviour.h"

class RotateControl : public engine::Behaviour {
public:
    static bool m_isDown;  // the area is touched

    const char* ClassName() const override { return "RotateControl"; }
};
