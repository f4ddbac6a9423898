#pragma once
// The options of the NPC interaction menu from "NPCOption" and what choosing one does
// from "NPCOptionEC". Options of type "1" are offered by every NPC.
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/TextInfo.h"
#include "game/content/EventCondition.h"

class NPCOption {
public:
    std::string m_id;
    TextInfo m_name;         // label in the menu
    TextInfo m_description;
    std::vector<std::string> m_listCondition;  // must hold for the option to be offered
    std::vector<EventCondition> m_listEC;

    static engine::JsonDocument m_jsonData;
    static engine::JsonDocument m_jsonDataEC;

    // Rebuilds GlobalCtrl::m_dicNPCOption and NPC::m_listCommonOptionID, attaches the
    // "NPCOptionEC" rows, then checks that every NPC's own option ids name an option.
    static void InitAll();

    // Offered in the menu: its conditions hold (story/ContentRunners.cpp).
    bool CanShow() const;
    // Chosen in the menu: runs its EC list.
    void ExecuteEC() const;
};
