#pragma once
// Title definitions: the texts of the hero's achievements. The tests that award them are
// static operations that come with the story engine.
#include <string>

#include "engine/resources/Json.h"
#include "game/content/TextInfo.h"
#include "game/core/Enums.h"

class GameTitle {
public:
    std::string m_id;
    TextInfo m_name;
    TextInfo m_description;  // what holding it gives
    TextInfo m_condition;    // how it is earned
    EquipCareer m_career = EquipCareer::None;  // None: shown for every career

    static engine::JsonDocument m_jsonData;  // "GameTitle"

    // Rebuilds GlobalCtrl::m_dicTitle and GlobalCtrl::m_listTitle (file order).
    static void InitAll();

    // Checks that award a title when its condition holds (GameTitleCheck.cpp).
    static void CheckSenior();
    static void CheckSeniorSummoner();
    static void CheckEmperorEngine();
    static void CheckSeniorAdventurer();
    static void CheckGourmet();
    static void CheckWorker();
};
