#pragma once
// The behaviour on a summon or fellow. Only the recycling that leaving a place calls is
// here; summons come with the summons subsystem.
#include "engine/core/Behaviour.h"

class SummonCtrl : public engine::Behaviour {
public:
    // Deactivates the summon when active (its HP bar and room copy come with summons).
    void Recycle() {
        if (object()->activeSelf()) object()->SetActive(false);
    }

    const char* ClassName() const override { return "SummonCtrl"; }
};
