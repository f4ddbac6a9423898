/*
 * Loads the enhancement materials from their JSON table, decides which equipment a material fits,
 * and builds its price, picture path and text. InitAll fills two containers in one pass:
 * GlobalCtrl::m_dicEnhanceMaterial finds a material by id, and m_listStone keeps those with a
 * recipe in row order. Both share ownership of the same objects, and both are cleared first so
 * that a reload leaves no old entries behind.
 */
#include "game/content/EnhanceMaterial.h"

#include <cmath>

#include "engine/core/Statics.h"
#include "game/content/RowRules.h"
#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

engine::JsonDocument EnhanceMaterial::m_jsonData;
std::vector<std::shared_ptr<EnhanceMaterial>> EnhanceMaterial::m_listStone;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(EnhanceMaterial::m_jsonData, EnhanceMaterial::m_listStone);
}  // namespace

void EnhanceMaterial::InitAll() {
    GlobalCtrl::m_dicEnhanceMaterial.clear();
    m_listStone.clear();
    ForEachRow(m_jsonData, "EnhanceMaterial", [](const TableRow& r) {
        auto m = std::make_shared<EnhanceMaterial>();
        m->m_id = r.Str("id");
        m->m_name = r.Info("name");
        m->m_description = r.Info("description");
        m->m_iconID = r.Str("icon");
        m->m_price = r.Int("price");
        m->m_type = RowEnumOrWarn<MaterialType>(r, "type", 0, 4);  // fits no slot
        m->m_rare = RowEnumOrWarn<ItemRare>(r, "rare", 0, 4);
        m->m_enhanceRare = RowEnumOrWarn<ItemRare>(r, "enhanceRare", 0, 4);
        m->m_successRate = r.Int("successRate");
        m->m_effectFactor = r.Float("effectFactor");
        m->m_changeWeaponAttribute = r.Bool("changeWeaponAttribute");
        m->m_battleAttribute = RowEnum<BattleAttribute>(r, "battleAttribute", 0, 4);
        m->m_baseID = r.Str("baseID");
        m->m_baseNum = r.Int("baseNum");
        // A recipe of no base pieces makes the stone for the fee alone.
        if (!m->m_baseID.empty() && m->m_baseNum < 1) r.Warn("baseNum", "a recipe that takes no base material");
        if (!GlobalCtrl::m_dicEnhanceMaterial.emplace(m->m_id, m).second) r.Fail("id", "duplicate id");
        if (!m->m_baseID.empty()) m_listStone.push_back(m);
    });
}

std::string EnhanceMaterial::GetTypeStr() const {
    switch (m_type) {
        case MaterialType::Common: return GlobalCtrl::Lang3("通用强化", "通用強化", "Universal Enhance");
        case MaterialType::Weapon: return GlobalCtrl::Lang3("武器强化", "武器強化", "Weapon Enhance");
        case MaterialType::Armor: return GlobalCtrl::Lang3("护甲强化", "護甲強化", "Armor Enhance");
        case MaterialType::Shoes: return GlobalCtrl::Lang3("鞋强化", "鞋強化", "Shoes Enhance");
        case MaterialType::Rings: return GlobalCtrl::Lang3("饰品强化", "飾品強化", "Ornament Enhance");
    }
    // Reached only when m_type holds a number outside the enum; GetDescription then starts with
    // empty brackets.
    return "";
}

bool EnhanceMaterial::FitsEquipment(EquipType type, ItemRare rare) const {
    // The material type is one above the slot it serves, because 0 is taken by Common: type 3 fits
    // the EquipType of value 2. A number past the enum, such as 7, would need slot 6 and so
    // matches none of the slots 0..3.
    bool slot = m_type == MaterialType::Common || (int)m_type == (int)type + 1;
    // Rarities compare by their numbers, so a material with an m_enhanceRare of value 2 takes
    // pieces of rarity 0, 1 and 2 but not 3.
    return slot && (int)m_enhanceRare >= (int)rare;
}

int EnhanceMaterial::GetPrice(float factor) const { return (int)std::trunc(m_price * factor); }

std::string EnhanceMaterial::GetSpritePath() const {
    return GlobalCtrl::GetItemSpritePath("Image/EnhanceMaterialIcon/", m_iconID, "Image/Default/Stone");
}

std::string EnhanceMaterial::GetRareStr() const { return GlobalCtrl::GetRareStr(m_rare); }

std::string EnhanceMaterial::GetDescription() const {
    bool en = GlobalCtrl::m_language == Language::English;
    // The rate is held in whole percent and passed on unscaled: 10 reads as 10%, not 0.1.
    return "[" + GetTypeStr() + "]\n" + (en ? "Success Rate  " : "成功率  ") + GlobalCtrl::GetNumStr(m_successRate) +
           "%\n" + m_description.GetStr();
}
