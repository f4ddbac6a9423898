/*
 * Holds one piece of equipment as public fields with defaults and answers the CommonItem interface
 * from them. Code that has only a CommonItem pointer, such as the result of
 * GlobalCtrl::GetCommonItem, can thus ask for its name, price, picture or type. The two JSON
 * documents are static, so one pair of tables serves every record, while the pick-up rows are kept
 * per record in m_listPickEC.
 */
#pragma once
// Equipment definitions from the tables "Equipment" and "EquipmentEC".
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/CommonItem.h"
#include "game/content/TextInfo.h"
#include "game/core/Enums.h"
#include "game/content/EventCondition.h"

// The values are written out, so a new effect can be added without shifting the others. None is
// the default of m_specialEffect; the amount of an effect sits beside it in m_specialEffectVal.
enum class EquipEffect {
    None = 0, AddMoney = 1, AddExp = 2, AddMPConvert = 3, AddDrop = 4, SummonerAdd = 5,
    WillDamage = 6, AgilityDamage = 7, IntellectDamage = 8
};

class Equipment : public CommonItem {
public:
    std::string m_id;
    TextInfo m_name;
    TextInfo m_description;
    std::string m_iconID;
    bool m_forbidAds = false;
    int m_sortType = 0;
    ItemRare m_rare = ItemRare::D;
    // Base price: GlobalCtrl::GetItemPrice returns it unscaled, whereas GetPrice takes a factor.
    int m_price = 0;
    EquipType m_type = EquipType::Weapon;
    BattleAttribute m_battleAttribute = BattleAttribute::Physic;
    float m_attackDis = 1;
    EquipCareer m_career = EquipCareer::None;
    EquipEffect m_specialEffect = EquipEffect::None;
    float m_specialEffectVal = 0;
    float m_attackVal = 0;
    float m_defenceVal = 0;
    float m_moveSpeed = 0;
    float m_hpLimit = 0;
    float m_mpLimit = 0;
    float m_hpRecovery = 0;
    float m_mpRecovery = 0;
    float m_master[5] = {};
    float m_immune[5] = {};
    float m_lifeSteal = 0;
    float m_poisonDamage = 0;
    float m_poisonResist = 0;
    float m_criticalRate = 0;
    float m_criticalVal = 0;
    float m_will = 0;
    float m_agility = 0;
    float m_intellect = 0;
    float m_dodge = 0;
    float m_summonHP = 0;
    int m_enhanceLimit = 0;
    // Gain range of one enhancement: [0] minimum, [1] maximum.
    float m_enhanceAttackVal[2] = {};
    float m_enhanceDefenceVal[2] = {};
    float m_enhanceMoveSpeed[2] = {};
    float m_enhanceHPLimit[2] = {};
    float m_enhanceMPLimit[2] = {};
    float m_enhanceHPRecovery[2] = {};
    float m_enhanceMPRecovery[2] = {};
    float m_enhanceLifeSteal[2] = {};
    float m_enhanceCriticalRate[2] = {};
    float m_enhanceCriticalVal[2] = {};
    float m_enhancePoisonResist[2] = {};
    float m_enhancePoisonDamage[2] = {};
    float m_enhanceWill[2] = {};
    float m_enhanceAgility[2] = {};
    float m_enhanceIntellect[2] = {};
    float m_enhanceDodge[2] = {};
    float m_enhanceSummonHP[2] = {};
    // The five-slot stats split their range over two arrays instead of one [2] array: slot i runs
    // from Min[i] to Max[i].
    float m_enhanceMasterMin[5] = {};
    float m_enhanceMasterMax[5] = {};
    float m_enhanceImmuneMin[5] = {};
    float m_enhanceImmuneMax[5] = {};
    std::vector<std::string> m_listMaterial;  // "itemID/count"
    // Row order matters here: an else row depends on the result left by the rows before it, so
    // reordering can change which events fire.
    std::vector<EventCondition> m_listPickEC;
    std::string m_skillID;
    float m_skillCD = 0;
    float m_skillValueA = 1;
    float m_skillValueB = 1;
    float m_skillValueC = 1;

    static engine::JsonDocument m_jsonData;
    static engine::JsonDocument m_jsonDataEC;

    static void InitAll();
    // Runs the pick-up EC list (story/ContentRunners.cpp); a piece from a chest calls it.
    void ExecutePickEC() const;

    std::string GetCareerStr() const;
    int GetForgeFee() const;
    // Whether a hero of `career` may wear it.
    bool FitsCareer(PlayerCareer career) const;
    // The picture used when neither the icon nor a mod picture exists.
    std::string GetDefaultSpritePath() const;

    std::string GetID() const override { return m_id; }
    // Resolved through TextInfo at each call, so the name follows a change of language.
    std::string GetName() const override { return m_name.GetStr(); }
    int GetPrice(float factor) const override;
    std::string GetSpritePath() const override;
    std::string GetRareStr() const override;
    std::string GetDescription() const override;
    bool CanUse() const override;
    bool CanAbandon() const override { return true; }
    // The cast drops the enum type, so the number reads as an EquipType only when the item is
    // known to be equipment.
    int GetTypeInt() const override { return (int)m_type; }
    int GetSortType() const override { return m_sortType; }
};
