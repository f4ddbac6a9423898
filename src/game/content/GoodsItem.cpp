/*
 * Builds the special-item records and supplies their price, picture, rarity and description.
 * InitAll makes two passes: the item table fills GlobalCtrl::m_dicSpecialItem, then the EC table
 * appends its rows to the items found there, so the order of the passes matters. The display
 * methods work from the fields at each call and store nothing.
 */
#include "game/content/GoodsItem.h"

#include <cmath>

#include "engine/core/Statics.h"
#include "game/content/RowRules.h"
#include "game/content/TableRow.h"
#include "game/content/Equipment.h"
#include "game/core/GlobalCtrl.h"

engine::JsonDocument SpecialItem::m_jsonData;
engine::JsonDocument SpecialItem::m_jsonDataEC;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(SpecialItem::m_jsonData, SpecialItem::m_jsonDataEC);
}  // namespace

void SpecialItem::InitAll() {
    GlobalCtrl::m_dicSpecialItem.clear();
    ForEachRow(m_jsonData, "SpecialItem", [](const TableRow& r) {
        auto s = std::make_shared<SpecialItem>();
        s->m_id = r.Str("id");
        s->m_name = r.Info("name");
        s->m_description = r.Info("description");
        s->m_iconID = r.Str("icon");
        s->m_price = r.Int("price");
        s->m_rare = RowEnumOrWarn<ItemRare>(r, "rare", 0, 4);
        s->m_type = RowEnumOrWarn<SpecialItemType>(r, "type", 0, 9);  // no kind of its own
        s->m_farmType = RowEnum<FarmType>(r, "farmType", 0, 4);
        s->m_value = r.Int("value");
        s->m_value2 = r.Int("value2");
        s->m_canEat = r.Bool("canEat");
        s->m_listIngredient = r.List("ingredient");
        CheckItemEntries(r, "ingredient", s->m_listIngredient, true);
        s->m_listCondition = r.List("condition");
        // A repair kit names a worn slot: 0 weapon, 1 armour, 2 shoes, 3 and 4 rings.
        if (s->m_type == SpecialItemType::Repair && (s->m_value < 0 || s->m_value > 4))
            r.Fail("value", "a repair kit's slot must be 0 to 4");
        // emplace keeps the existing record when the id is taken and reports false, which is how a
        // duplicate is noticed.
        if (!GlobalCtrl::m_dicSpecialItem.emplace(s->m_id, s).second) r.Fail("id", "duplicate id");
    });
    EventCondition::AddRows(m_jsonDataEC, "SpecialItemEC", "itemID",
                            [](const std::string& id, const TableRow&) -> std::vector<EventCondition>* {
                                // The pointer leads into the stored record, so AddRows fills the
                                // item's own list in place; an unknown id gives nullptr and makes
                                // AddRows fail at that row.
                                auto it = GlobalCtrl::m_dicSpecialItem.find(id);
                                return it == GlobalCtrl::m_dicSpecialItem.end() ? nullptr : &it->second->m_listEC;
                            });
}

// The fraction is cut off toward zero, not rounded: a price of 15 at factor 0.5 is 7.5 and gives
// 7, and a price of 1 gives 0.
int SpecialItem::GetPrice(float factor) const { return (int)std::trunc(m_price * factor); }

std::string SpecialItem::GetSpritePath() const {
    return GlobalCtrl::GetItemSpritePath("Image/GoodsIcon/", m_iconID, "Image/Default/Goods");
}

std::string SpecialItem::GetRareStr() const { return GlobalCtrl::GetRareStr(m_rare); }

std::string SpecialItem::GetDescription() const {
    std::string s;
    // The tag takes its own line above the description. Food is marked eatable and any other type
    // with m_canEat usable; without m_canEat the description stands alone.
    if (m_canEat) {
        bool en = GlobalCtrl::m_language == Language::English;
        if (m_type == SpecialItemType::Food)
            s = en ? "[Eatable]\n" : "[可食用]\n";
        else
            s = en ? "[Usable]\n" : "[可使用]\n";
    }
    return s + m_description.GetStr();
}
