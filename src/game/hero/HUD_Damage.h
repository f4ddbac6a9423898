#pragma once
// Floating damage and status texts over a unit.
#include <string>

#include "engine/core/Behaviour.h"

class HUD_Damage : public engine::Behaviour {
public:
    // A text over `parent`. The HUD canvas comes with the effects subsystem: until then no
    // text is shown and the result is null.
    static HUD_Damage* GetOne(engine::Transform* parent, const std::string& str, int fontSize, float height, int type,
                              float duration);

    const char* ClassName() const override { return "HUD_Damage"; }
};
