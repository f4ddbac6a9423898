#pragma once
// Fishing pools from the table "Pool": what can bite at a fishing spot in each season.
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/core/Enums.h"

class GamePool {
public:
    std::string m_id;  // a fishing spot's id selects its pool
    // Catch entries "fishID/weight" per season.
    std::vector<std::string> m_listSpringFish;
    std::vector<std::string> m_listSummerFish;
    std::vector<std::string> m_listAutumnFish;
    std::vector<std::string> m_listWinterFish;

    static engine::JsonDocument m_jsonData;

    // Empties GlobalCtrl::m_dicPool and adds one pool per row.
    static void InitAll();

    // The list of a season (indexed as GameSeason); spring for a value outside it.
    const std::vector<std::string>& GetListFish(GameSeason season) const;
};
