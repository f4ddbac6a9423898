#pragma once
// The attack area on the HUD. Only the published state that closing a screen clears is
// here; the area itself comes with the hero's controls.
#include "engine/core/Behaviour.h"

class AttackControl : public engine::Behaviour {
public:
    static bool m_isDown;    // the area is touched
    static bool m_isAiming;  // the aim arrow was steered this frame

    const char* ClassName() const override { return "AttackControl"; }
};
