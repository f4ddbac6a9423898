#pragma once
// The hero's titles: their definitions (texts from the table "GameTitle") and the checks
// that award them, each called where its record changes.
#include <cstdint>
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

    // Awards a title: the id joins the hero's titles, then a logged centre tip names it. The
    // caller has made sure it is not held yet. An id the title table lacks is still held and
    // named by its id, so a caller (death rewards, level-up) never stops half-way.
    static void AddTitle(const std::string& titleID);

    // The 24 checks. Each returns at once when its title is held; otherwise it tests its
    // record and, when the condition holds, awards and pays in the title's order. The caller
    // updates the record first.
    static void CheckFishKing();     // a catch confirmed on the fishing screen
    static void CheckFarmingKing();  // a harvest
    static void CheckDragonSlayer();  // a Dragon-type kill above level 30
    static void CheckEmperorEngine();  // a rank rise
    static void CheckWorker();         // a story event that adds work
    static void CheckGourmet();        // a food eaten
    static void CheckCollector();      // a finished drag on the storage box screen
    static void CheckTheWhite();       // a counted kill
    static void CheckForgeMaster();    // a forging
    static void CheckAdventureKing();  // the first kill of a non-demon monster
    static void CheckZarn(const std::string& drugID);  // a potion synthesis: the potion made
    // Counted manual arrow hits, once the manual shots pass 999, 1499, 1999, 2999.
    static void CheckArcherA();
    static void CheckArcherB();
    static void CheckArcherC();
    static void CheckSuperArcher();
    static void CheckTrailOfGod();      // a god trial cleared
    static void CheckDefenderOfZarn();  // a canyon defence won
    static void CheckSeniorSummoner();  // a level rise
    static void CheckSeniorAdventurer();  // a rank rise
    // Every boss death, with the seconds since the boss was first hit.
    static void CheckBalrogKiller(const std::string& monsterID, float defeatTime);
    static void CheckPitLordKiller(const std::string& monsterID, float defeatTime);
    static void CheckDeathAngleKiller(const std::string& monsterID, float defeatTime);
    static void CheckSenior();  // a level rise
    static void CheckHero();    // a counted kill

    // The worth of every storage box, summed slot by slot until it passes `stopAbove`.
    static int64_t GetStorageWorth(int64_t stopAbove);
};
