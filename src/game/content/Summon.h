#pragma once
// The Summoner's summon kinds from the table "Summon": the fixed combat properties that
// the summon framework copies into each summoned creature.
#include <string>

#include "engine/resources/Json.h"
#include "game/content/NPCInfo.h"
#include "game/content/TextInfo.h"

class Summon {
public:
    std::string m_id;
    TextInfo m_name;
    TextInfo m_description;
    std::string m_iconID;
    // Only move speed, the five resistances, poison damage and resistance, critical rate
    // and multiple and dodge come from the row; the rest keep the NPCInfo defaults.
    NPCInfo m_info;

    static engine::JsonDocument m_jsonData;

    // Rebuilds GlobalCtrl::m_dicSummon from m_jsonData.
    static void InitAll();

    // "Image/SummonCG/" + icon (the character card); empty for an unsafe name.
    std::string GetSpritePath() const;
};
