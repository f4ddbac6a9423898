#pragma once
// Tuning values from the table "GameValue": experience curve, adventure scores, god-trial
// waves, difficulty factors and the challenge conversations. Every row is read; a later
// row overwrites an earlier one.
#include <string>
#include <vector>

#include "engine/resources/Json.h"

class TableRow;

class GameValue {
public:
    static int m_exp[99];                          // experience to leave level n is entry n-1
    static int m_adventureScore[5];                // score to leave career level E..A
    static std::vector<std::string> m_listBoss[5];  // monster ids of each god-trial wave
    static float m_difficultyFactor[5][4];         // per GameDifficulty: monster HP, NPC, monster attack, boss attack
    static std::string m_godTrailConvID;
    static std::string m_canyonSuccessConvID;
    static std::string m_canyonFailConvID;
    static engine::JsonDocument m_jsonData;

    static void InitAll();
    // Each reads the text of one key; `row` names the cell in an error.
    static void InitExpFromString(const std::string& str, const TableRow* row = nullptr);
    static void InitScoreFromString(const std::string& str, const TableRow* row = nullptr);
    static void InitBossFromString(const std::string& str, const TableRow* row = nullptr);
    static void InitDifficultyFromString(const std::string& str, const TableRow* row = nullptr);
    // Back to the start-of-program values (zeros and empty lists).
    static void Clear();
};
