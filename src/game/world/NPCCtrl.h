#pragma once
// The behaviour on an NPC body. Only the recycling that leaving a place calls and the
// calls the story's NPC events make are here; NPC bodies come with the places subsystem.
#include <memory>

#include "engine/core/Behaviour.h"
#include "game/world/PosInfo.h"

class NPC;

class NPCCtrl : public engine::Behaviour {
public:
    std::shared_ptr<NPC> m_npc;  // the definition this body shows

    // The body for the NPC from the pool; null until NPC bodies exist.
    static NPCCtrl* GetOne(const std::shared_ptr<NPC>& /*npc*/) { return nullptr; }
    void SetPosition(engine::Vector3 pos) { transform().SetPosition(pos); }
    void SetPosition(const PosInfo& info) {
        transform().SetPosition(info.m_pos);
        transform().SetRotation(info.m_quat);
    }
    void Recycle() { object()->SetActive(false); }

    const char* ClassName() const override { return "NPCCtrl"; }
};
