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
    // Checks that a monster's death or an arrow hit runs. Awarding them waits for the story
    // engine: each logs once when reached and awards nothing.
    static void CheckBalrogKiller(const std::string& monsterID, float defeatTime);
    static void CheckPitLordKiller(const std::string& monsterID, float defeatTime);
    static void CheckDeathAngleKiller(const std::string& monsterID, float defeatTime);
    static void CheckDragonSlayer();
    static void CheckAdventureKing();
    static void CheckTheWhite();
    static void CheckHero();
    static void CheckArcherA();
    static void CheckArcherB();
    static void CheckArcherC();
    static void CheckSuperArcher();
    // The challenges' titles: a canyon defence won, a god trial cleared.
    static void CheckDefenderOfZarn();
    static void CheckTrailOfGod();
    static void CheckGourmet();
    static void CheckWorker();
};
