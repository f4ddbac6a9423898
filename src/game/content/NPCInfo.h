#pragma once
// The combat stat block shared by NPCs, monsters, summons and the hero.
#include <cstdint>

class TableRow;

class NPCInfo {
public:
    int32_t m_level = 1;
    double m_hpLimit = 100;
    float m_mpLimit = 50;
    float m_hpRecovery = 1;
    float m_mpRecovery = 0.5f;
    float m_attackVal = 0;
    float m_defenceVal = 0;
    float m_moveSpeed = 2;
    float m_immune[5] = {0, 0, 0, 0, 0};  // resistance in percent, indexed by BattleAttribute
    float m_poisonDamage = 0;
    float m_poisonResist = 0;
    float m_criticalRate = 0;
    float m_criticalVal = 0;
    float m_dodge = 0;

    // The full block of a monster or NPC row: "level", "hpLimit" (read as a 32-bit float),
    // "mpLimit", "hpRecovery", "mpRecovery", "attackVal", "defenceVal", "moveSpeed",
    // "immune1".."immune5", "poisonDamage", "poisonResist", "criticalRate", "criticalVal",
    // "dodge".
    void ReadFromRow(const TableRow& r);
    // The seven properties a summon row carries; the rest keep their defaults.
    void ReadSummonFromRow(const TableRow& r);
};
