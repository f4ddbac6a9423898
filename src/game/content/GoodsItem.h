#pragma once
// The goods (class SpecialItem): bait, fish, seeds, farming aids, food, repair kits, crystals,
// story items, from the table "SpecialItem", and their use reactions from "SpecialItemEC".
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/CommonItem.h"
#include "game/content/TextInfo.h"
#include "game/core/Enums.h"
#include "game/content/EventCondition.h"

enum class FarmType { Carrot = 0, Onion = 1, Pumpkin = 2, Cabbage = 3, Corn = 4 };

class SpecialItem : public CommonItem {
public:
    std::string m_id;
    TextInfo m_name;
    TextInfo m_description;
    std::string m_iconID;
    int m_price = 0;
    ItemRare m_rare = ItemRare::D;
    SpecialItemType m_type = SpecialItemType::None;
    FarmType m_farmType = FarmType::Carrot;
    int m_value = 0;
    int m_value2 = 0;
    bool m_canEat = false;
    std::vector<std::string> m_listIngredient;  // "itemID" or "itemID/count"
    std::vector<std::string> m_listCondition;
    std::vector<EventCondition> m_listEC;

    static engine::JsonDocument m_jsonData;
    static engine::JsonDocument m_jsonDataEC;

    static void InitAll();

    // Runs the use EC list (story/ContentRunners.cpp): the tip "错误：" + name +
    // "的条件事件为空" for an empty list; a first eaten food joins the hero's food record.
    // The caller consumes the item.
    void ExecuteUse() const;

    std::string GetID() const override { return m_id; }
    std::string GetName() const override { return m_name.GetStr(); }
    int GetPrice(float factor) const override;
    std::string GetSpritePath() const override;
    std::string GetRareStr() const override;
    std::string GetDescription() const override;
    bool CanUse() const override;
    bool CanAbandon() const override { return true; }
    int GetTypeInt() const override { return (int)m_type; }
    int GetSortType() const override { return (int)m_type; }
};
