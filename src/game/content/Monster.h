#pragma once
// Monster kinds from the table "Monster" and their death reactions from "MonsterEC": the
// base stat block, element, type and flags, the drop list, the rewards and the growth
// parameters from which a live monster's stats are scaled.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/NPCInfo.h"
#include "game/content/TextInfo.h"
#include "game/core/Enums.h"
#include "game/core/GlobalCtrl.h"
#include "game/content/EventCondition.h"

class Monster {
public:
    std::string m_id;
    TextInfo m_name;
    TextInfo m_description;
    std::string m_iconID;  // picture name and the kind's template name
    NPCInfo m_info;
    BattleAttribute m_battleAttribute = BattleAttribute::Physic;
    MonsterType m_type = MonsterType::Unknow;
    bool m_isDemon = false;
    bool m_isBoss = false;
    std::vector<std::string> m_listDrop;  // "itemID/weight"; the empty id weighs "no drop"
    int32_t m_exp = 0;
    int32_t m_money = 0;
    float m_growthFactor = 0;  // growth per elapsed 30-day (Plus: 10-day) period
    float m_growthLimit = 0;
    float m_deathFactor = 0;   // a boss's growth per kill
    float m_deathLimit = 0;
    std::vector<EventCondition> m_listDeathEC;
    std::string m_strLevel;  // "Lv" + level

    // Scratch shared by every call (valid until the next one).
    static DicWeight m_dicDrop;
    static std::vector<std::string> m_listDropID;
    static std::vector<int> m_listDropWeight;
    static std::string m_stringBuilder;
    static engine::JsonDocument m_jsonData;
    static engine::JsonDocument m_jsonDataEC;

    // Rebuilds GlobalCtrl::m_dicMonster, then attaches the "MonsterEC" rows.
    static void InitAll();
    // Runs the death EC list (story/ContentRunners.cpp); the end of a death calls it
    // while the hero lives.
    void ExecuteDeathEC() const;

    // The growth term g from the calendar day, the Plus flag and (bosses only) the hero's
    // kills of this monster.
    float GetGrowth(int day, bool isPlus, int killNum) const;
    // m_hpLimit x (1 + g) x the difficulty's monster HP factor + 0.1, in double.
    double GetHPLimitFor(float growth, float hpFactor) const;
    // (1 + g) x attack x the ordinary or (for a boss) the boss attack factor.
    float GetAttackValFor(float growth, float ordinaryFactor, float bossFactor) const;
    // The table defence, + 5 on Hard and + 10 on VeryHard.
    float GetDefenceValFor(GameDifficulty difficulty) const;
    // Item id -> weight of what can drop, leaving out the S-rank pieces in `listDropS`
    // (those the hero already owns). Returns the shared m_dicDrop.
    const DicWeight& GetDicDrop(const std::vector<std::string>& listDropS) const;
    // The description in the current language followed by each drop's chance, with the
    // hero's drop factor (x 30 more for a mutant).
    std::string GetDescriptionFor(bool isMutant, int dropFactor) const;
    // The same, read from the hero: day, Plus flag, kills of this id, difficulty factors,
    // the S-rank pieces already obtained and the drop factor.
    double GetHPLimit() const;
    float GetAttackVal() const;
    float GetDefenceVal() const;
    const DicWeight& GetDicDrop() const;
    std::string GetDescription(bool isMutant) const;
    std::string GetTypeStr() const;
    // "Image/MonsterCG/" + icon; empty for an unsafe name.
    std::string GetSpritePath() const;

private:
    std::vector<std::pair<std::string, int>> m_drops;  // m_listDrop, split and checked at load
};
