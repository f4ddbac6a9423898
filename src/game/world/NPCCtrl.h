#pragma once
// The behaviour on an NPC body. Only the recycling that leaving a place calls is here;
// NPC bodies come with the places subsystem.
#include "engine/core/Behaviour.h"

class NPCCtrl : public engine::Behaviour {
public:
    void Recycle() { object()->SetActive(false); }

    const char* ClassName() const override { return "NPCCtrl"; }
};
