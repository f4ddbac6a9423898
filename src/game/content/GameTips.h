#pragma once
// Tips shown on the loading and help screens, from the table "GameTips", kept in file
// order in GlobalCtrl::m_listTips (two tips may share an id).
#include <string>

#include "engine/resources/Json.h"
#include "game/content/TextInfo.h"

class GameTips {
public:
    std::string m_id;
    TextInfo m_name;
    TextInfo m_description;

    static engine::JsonDocument m_jsonData;

    // Empties GlobalCtrl::m_listTips and appends one tip per row.
    static void InitAll();
};
