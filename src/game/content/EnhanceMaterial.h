#pragma once
// Enhancement materials from the table "EnhanceMaterial".
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/CommonItem.h"
#include "game/content/TextInfo.h"
#include "game/core/Enums.h"

// Common fits any slot; a type t > 0 fits EquipType t - 1.
enum class MaterialType { Common = 0, Weapon = 1, Armor = 2, Shoes = 3, Rings = 4 };

class EnhanceMaterial : public CommonItem {
public:
    std::string m_id;
    TextInfo m_name;
    TextInfo m_description;
    std::string m_iconID;
    int m_price = 0;
    MaterialType m_type = MaterialType::Common;
    ItemRare m_rare = ItemRare::D;
    ItemRare m_enhanceRare = ItemRare::D;  // highest equipment rarity it enhances
    int m_successRate = 10;
    float m_effectFactor = 1;
    bool m_changeWeaponAttribute = false;
    BattleAttribute m_battleAttribute = BattleAttribute::Physic;
    std::string m_baseID;  // synthesised from this material; empty = no recipe
    int m_baseNum = 0;

    static engine::JsonDocument m_jsonData;
    // Every material with a recipe, in table order: what the stone synthesis offers.
    static std::vector<std::shared_ptr<EnhanceMaterial>> m_listStone;

    static void InitAll();
    std::string GetTypeStr() const;
    // Whether it may enhance a piece of this slot and rarity.
    bool FitsEquipment(EquipType type, ItemRare rare) const;

    std::string GetID() const override { return m_id; }
    std::string GetName() const override { return m_name.GetStr(); }
    int GetPrice(float factor) const override;
    std::string GetSpritePath() const override;
    std::string GetRareStr() const override;
    std::string GetDescription() const override;
    bool CanUse() const override { return false; }
    bool CanAbandon() const override { return true; }
    int GetTypeInt() const override { return (int)m_type; }
    int GetSortType() const override { return (int)m_type; }
};
