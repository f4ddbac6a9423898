#pragma once
// The behaviour on an NPC body. Only the recycling that leaving a place calls is here;
// NPC bodies come with the places subsystem.
#include <memory>

#include "engine/core/Behaviour.h"

class NPC;

class NPCCtrl : public engine::Behaviour {
public:
    std::shared_ptr<NPC> m_npc;  // the definition this body shows

    void Recycle() { object()->SetActive(false); }

    const char* ClassName() const override { return "NPCCtrl"; }
};
