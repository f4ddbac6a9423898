#pragma once
// Potion definitions from "Drug" and the potion synthesis recipes of "DrugSynthesis".
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/resources/Json.h"
#include "game/content/CommonItem.h"
#include "game/content/TextInfo.h"
#include "game/core/Enums.h"

enum class DrugType { Temp = 0, Forever = 1 };

class Drug : public CommonItem {
public:
    std::string m_id;
    TextInfo m_name;
    TextInfo m_description;
    std::string m_iconID;
    int m_sortType = 0;
    ItemRare m_rare = ItemRare::D;
    int m_price = 0;
    DrugType m_type = DrugType::Temp;
    bool m_canSynthesis = false;
    float m_duration = 1;
    float m_hpRecovery = 0;
    float m_mpRecovery = 0;
    float m_hpRecoveryPercent = 0;
    float m_mpRecoveryPercent = 0;
    float m_attackVal = 0;
    float m_defenceVal = 0;
    int m_exp = 0;
    int m_expLevelLimit = 0;
    float m_hpLimit = 0;
    float m_hpLimitLimit = 0;
    float m_mpLimit = 0;
    float m_mpLimitLimit = 0;
    float m_attackValForever = 0;
    float m_attackValForeverLimit = 0;
    float m_defenceValForever = 0;
    float m_defenceValForeverLimit = 0;
    float m_master[5] = {};
    float m_masterLimit[5] = {};
    float m_immune[5] = {};
    float m_immuneLimit[5] = {};
    float m_poisonResist = 0;
    float m_poisonResistLimit = 0;

    // Pair key drugID1 + drugID2 -> result entries "drugID/weight".
    static engine::OrderedMap<std::string, std::vector<std::string>> m_dicDrugSynthesis;
    static std::vector<std::string> m_tmpListStr;
    static std::vector<int> m_tmpListInt;
    static engine::JsonDocument m_jsonData;
    static engine::JsonDocument m_jsonDataSynthesis;

    static void InitAll();
    static void InitSynthesis();
    // The potion a successful synthesis of the two makes; drugID1 when there is no recipe
    // or the draw is not a potion.
    static std::string GetSynthesisResult(const std::string& drugID1, const std::string& drugID2);

    // Applies the potion to the hero: a timed potion replaces the running effect of each
    // kind it carries; a permanent one grants experience below its level limit and raises
    // each stat by its gain, never past the cap. The caller takes it out of the bag.
    void ExecuteUse() const;

    std::string GetID() const override { return m_id; }
    std::string GetName() const override { return m_name.GetStr(); }
    int GetPrice(float factor) const override;
    std::string GetSpritePath() const override;
    std::string GetRareStr() const override;
    std::string GetDescription() const override;
    bool CanUse() const override { return true; }
    bool CanAbandon() const override { return true; }
    int GetTypeInt() const override { return (int)m_type; }
    int GetSortType() const override { return m_sortType; }
};
