// Bags and storage boxes: putting items in, taking them out, checking stored ids.
#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "game/content/Drug.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/Equipment.h"
#include "game/content/NPC.h"
#include "game/content/Skill.h"
#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/player/StorageBox.h"

namespace {
// Every scan below walks several bags with one shared index, so the player's bags and the storage
// box bags checked here all need at least this many slots.
constexpr int N = Player::kBagSlotNum;

// Hands back a reference to the live bag, so callers change its slots in place. Weapon leaves the
// switch and reaches the last return, which also catches a value outside the four named types.
Player::Bag<EquipmentObject*>& EquipBag(EquipType type) {
    switch (type) {
        case EquipType::Armor: return Player::m_bagArmor;
        case EquipType::Shoes: return Player::m_bagShoes;
        case EquipType::Rings: return Player::m_bagRings;
        case EquipType::Weapon: break;
    }
    return Player::m_bagWeapon;
}

void FullTip(const char* zh, const char* tc, const char* en) {
    GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3(zh, tc, en), 2, false);
}

// A type outside the four cases shows no tip.
void EquipFullTip(EquipType type) {
    switch (type) {
        case EquipType::Weapon: return FullTip("武器背包已满", "武器背包已滿", "The weapon bag is full.");
        case EquipType::Armor: return FullTip("护甲背包已满", "護甲背包已滿", "The armor bag is full.");
        case EquipType::Shoes: return FullTip("鞋背包已满", "鞋背包已滿", "The shoes bag is full.");
        case EquipType::Rings: return FullTip("饰品背包已满", "飾品背包已滿", "The ornament bag is full.");
    }
}

// An empty string marks a free slot, and the lowest free index wins. Ids are not stacked: adding
// the same id twice fills two slots. Returns -1 when the bag is full and leaves the tip to the
// caller.
int PutId(Player::Bag<std::string>& bag, const std::string& id) {
    for (int i = 0; i < N; ++i)
        if (bag[i].empty()) {
            bag[i] = id;
            return i;
        }
    return -1;
}

template <typename T>
bool Contains(const std::vector<T>& list, const T& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// An empty slot, or a piece without a definition, matches no id.
bool IsId(const EquipmentObject* eo, const std::string& id) { return eo && eo->m_equip && eo->m_equip->m_id == id; }
}  // namespace

// The tables are tried in a fixed order and the first one that knows the id picks the bag, so an
// id present in two tables goes to the earlier one. The result is the slot index inside that bag
// and does not tell which bag it was; -1 means full or unknown, and the player has then already
// been shown a tip.
int Player::AddItemToBag(const std::string& itemID, bool isAds) {
    if (auto it = GlobalCtrl::m_dicEquipment.find(itemID); it != GlobalCtrl::m_dicEquipment.end()) {
        const auto& def = it->second;
        auto& bag = EquipBag(def->m_type);
        for (int i = 0; i < N; ++i) {
            if (bag[i]) continue;
            bag[i] = EquipmentObject::GetOne(def);
            // Runs only once the piece has its slot, so a full bag records nothing. The Contains
            // test keeps each id in the list once.
            if (!isAds && def->m_rare == ItemRare::S && !Contains(m_listDropS, itemID)) m_listDropS.push_back(itemID);
            return i;
        }
        EquipFullTip(def->m_type);
        return -1;
    }
    if (GlobalCtrl::m_dicEnhanceMaterial.find(itemID) != GlobalCtrl::m_dicEnhanceMaterial.end()) {
        int i = PutId(m_bagEnhanceMaterial, itemID);
        if (i < 0) FullTip("材料背包已满", "材料背包已滿", "The material bag is full.");
        return i;
    }
    if (GlobalCtrl::m_dicDrug.find(itemID) != GlobalCtrl::m_dicDrug.end()) {
        int i = PutId(m_bagDrug, itemID);
        if (i < 0) FullTip("药水背包已满", "藥水背包已滿", "The potion bag is full.");
        return i;
    }
    if (GlobalCtrl::m_dicSpecialItem.find(itemID) != GlobalCtrl::m_dicSpecialItem.end()) {
        // All slots are searched for an existing stack before a free one is used. With slot 0 free
        // and a stack of the same id in slot 3, the stack grows and 3 is returned; taking the
        // first free slot would split the item over two stacks.
        for (int i = 0; i < N; ++i)
            if (m_bagSpecialItem[i] && m_bagSpecialItem[i]->m_id == itemID) {
                m_bagSpecialItem[i]->AddNum(1);
                return i;
            }
        for (int i = 0; i < N; ++i)
            if (!m_bagSpecialItem[i]) {
                m_bagSpecialItem[i] = BagItem::GetOne(itemID, 1);
                return i;
            }
        FullTip("特殊背包已满", "特殊背包已滿", "The special bag is full.");
        return -1;
    }
    if (GlobalCtrl::m_dicSkill.find(itemID) != GlobalCtrl::m_dicSkill.end()) {
        int i = PutId(m_bagSkill, itemID);
        if (i < 0) FullTip("技能背包已满", "技能背包已滿", "The skill bag is full.");
        return i;
    }
    // Reached only when none of the five tables has the id.
    GlobalCtrl::ShowCenterTips("错误：物品ID<" + itemID + ">不存在", 2, false);
    return -1;
}

// Unstacked copies are counted as they go, with the count compared after each slot index. A
// matching stack takes the amount in one step and ends the call. The caller is not told how many
// were removed; TakeItemsFromBag returns that number.
void Player::DeleteItemFromBag(const std::string& itemID, int itemNum) {
    int removed = 0;
    for (int i = 0; i < N; ++i) {
        for (auto* bag : {&m_bagWeapon, &m_bagArmor, &m_bagShoes, &m_bagRings}) {
            EquipmentObject*& slot = (*bag)[i];
            if (!IsId(slot, itemID)) continue;
            // Recycle must come before the slot is cleared, as the slot holds the pointer used for
            // the call. The slot is a reference, so the assignment empties the bag itself.
            slot->Recycle();
            slot = nullptr;
            ++removed;
        }
        if (m_bagEnhanceMaterial[i] == itemID) {
            m_bagEnhanceMaterial[i].clear();
            ++removed;
        }
        if (m_bagDrug[i] == itemID) {
            m_bagDrug[i].clear();
            ++removed;
        }
        BagItem*& stack = m_bagSpecialItem[i];
        if (stack && stack->m_id == itemID) {
            stack->AddNum(-itemNum);
            if (stack->GetNum() < 1) {
                stack->Recycle();
                stack = nullptr;
            }
            return;
        }
        if (removed >= itemNum) return;
    }
}

// Removes at most itemNum copies and returns how many were found, which can be fewer. Zero or a
// negative itemNum takes nothing and returns 0. Example: asking for 5 with stacks of 3 and 4 takes
// 3, frees that slot, then takes 2 and leaves a stack of 2.
int Player::TakeItemsFromBag(const std::string& itemID, int itemNum) {
    int taken = 0;
    for (int i = 0; i < N && taken < itemNum; ++i) {
        for (auto* bag : {&m_bagWeapon, &m_bagArmor, &m_bagShoes, &m_bagRings}) {
            EquipmentObject*& slot = (*bag)[i];
            // The limit is tested again for each bag because several bags can hold the id at the
            // same index; testing once per index could take too many.
            if (taken >= itemNum || !IsId(slot, itemID)) continue;
            slot->Recycle();
            slot = nullptr;
            ++taken;
        }
        for (auto* bag : {&m_bagEnhanceMaterial, &m_bagDrug}) {
            if (taken >= itemNum || (*bag)[i] != itemID) continue;
            (*bag)[i].clear();
            ++taken;
        }
        BagItem*& stack = m_bagSpecialItem[i];
        if (taken >= itemNum || !stack || stack->m_id != itemID) continue;
        const int n = std::min(stack->GetNum(), itemNum - taken);
        stack->AddNum(-n);
        taken += n;
        // A used-up stack gives its slot back, so a later AddItemToBag can fill it.
        if (stack->GetNum() < 1) {
            stack->Recycle();
            stack = nullptr;
        }
    }
    return taken;
}

// AddEquipmentObjectToBag fails without a tip; this lets its callers show one.
void Player::EquipBagFullTip(EquipType type) { EquipFullTip(type); }

// Stores the given object itself, where AddItemToBag makes a new one. On false (null, no
// definition, or full bag) the object is neither stored nor recycled, so it is still the caller's
// to deal with.
bool Player::AddEquipmentObjectToBag(EquipmentObject* equipObject) {
    if (!equipObject || !equipObject->m_equip) return false;
    auto& bag = EquipBag(equipObject->m_equip->m_type);
    for (auto& slot : bag)
        if (!slot) {
            slot = equipObject;
            return true;
        }
    return false;
}

// Matches by pointer, so another piece with the same id stays. The slot is emptied without
// Recycle, which leaves the object usable by the caller, for example to wear or move it.
void Player::RemoveEquipmentObjectFromBag(EquipmentObject* equipObject) {
    if (!equipObject) return;
    for (auto* bag : {&m_bagWeapon, &m_bagArmor, &m_bagShoes, &m_bagRings})
        for (auto& slot : *bag)
            if (slot == equipObject) {
                slot = nullptr;
                return;
            }
}

namespace {
// Being a template, the same check serves the player's bags and those of a storage box. Free slots
// pass, and `id` is written only on failure, with the first stored id that its own table lacks.
template <typename Materials, typename Drugs, typename Stacks>
bool CheckSlots(const Materials& materials, const Drugs& drugs, const Stacks& stacks, std::string& id) {
    for (int i = 0; i < N; ++i) {
        if (!materials[i].empty() && GlobalCtrl::m_dicEnhanceMaterial.find(materials[i]) == GlobalCtrl::m_dicEnhanceMaterial.end()) {
            id = materials[i];
            return false;
        }
        if (!drugs[i].empty() && GlobalCtrl::m_dicDrug.find(drugs[i]) == GlobalCtrl::m_dicDrug.end()) {
            id = drugs[i];
            return false;
        }
        if (stacks[i] && GlobalCtrl::m_dicSpecialItem.find(stacks[i]->m_id) == GlobalCtrl::m_dicSpecialItem.end()) {
            id = stacks[i]->m_id;
            return false;
        }
    }
    return true;
}
}  // namespace

// Clearing `id` first means a true result leaves it empty. The player's bags are checked before
// the boxes, and the search ends at the first unknown id. Equipment and skills are not looked at.
bool Player::CheckBagID(std::string& id) {
    id.clear();
    if (!CheckSlots(m_bagEnhanceMaterial, m_bagDrug, m_bagSpecialItem, id)) return false;
    for (auto& [key, box] : m_dicStorageBox)
        if (!CheckSlots(box->m_bagEnhanceMaterial, box->m_bagDrug, box->m_bagSpecialItem, id)) return false;
    return true;
}

// The bonuses add up independently. An Archer below Hard with GT1007 gets 50 + 20 + 40 = 110. The
// difficulty test compares enum values, so it depends on their order.
int Player::GetFellowLevelLimit() {
    int limit = m_career == PlayerCareer::Archer ? 50 : m_career == PlayerCareer::Assassin ? 70 : 60;
    if ((int)m_difficulty < (int)GameDifficulty::Hard) limit += 20;
    if (HasTitle("GT1007")) limit += 40;
    if (HasTitle("GT1019")) limit += 30;
    if (m_hasGetLevel) limit += 20;
    return limit;
}

int Player::GetPetEnhanceLimit() { return m_difficulty == GameDifficulty::VeryHard ? 200 : 100; }

// An empty id returns 0 at once, because "" would otherwise match every free material and drug
// slot. Pieces, materials and drugs count one per slot and stacks count their number; the skill
// bag is left out.
int Player::GetItemNum(const std::string& itemID) {
    if (itemID.empty()) return 0;
    int64_t n = 0;
    for (int i = 0; i < N; ++i) {
        for (auto* bag : {&m_bagWeapon, &m_bagArmor, &m_bagShoes, &m_bagRings})
            if (IsId((*bag)[i], itemID)) ++n;
        if (m_bagEnhanceMaterial[i] == itemID) ++n;
        if (m_bagDrug[i] == itemID) ++n;
        if (m_bagSpecialItem[i] && m_bagSpecialItem[i]->m_id == itemID) n += m_bagSpecialItem[i]->GetNum();
    }
    // The sum is kept in 64 bits so that large stacks cannot wrap before being cut to the int
    // range.
    return (int)std::clamp<int64_t>(n, 0, std::numeric_limits<int>::max());
}

namespace {
// The one list of holders behind the held checks; `f` returns true to stop.
template <typename F>
bool VisitHeldEquipment(F&& f) {
    // Free slots are skipped. A true from `f` ends the slot loop, and the || chains below pass it
    // straight out, so no later holder is visited.
    auto in = [&f](const auto& slots) {
        for (EquipmentObject* eo : slots)
            if (eo && f(eo)) return true;
        return false;
    };
    if (in(Player::m_wearingEquip) || in(Player::m_bagWeapon) || in(Player::m_bagArmor) || in(Player::m_bagShoes) ||
        in(Player::m_bagRings))
        return true;
    for (auto& [key, box] : Player::m_dicStorageBox)
        if (box && (in(box->m_bagWeapon) || in(box->m_bagArmor) || in(box->m_bagShoes) || in(box->m_bagRings)))
            return true;
    // A weapon carried by an NPC counts as held too, although it sits in no bag.
    for (auto& [id, npc] : GlobalCtrl::m_dicNPC)
        if (npc && npc->m_weapon && f(npc->m_weapon)) return true;
    return false;
}

// The same walk for stacks, which are looked for in the special bag and the storage boxes.
template <typename F>
bool VisitHeldBagItems(F&& f) {
    auto in = [&f](const auto& slots) {
        for (BagItem* item : slots)
            if (item && f(item)) return true;
        return false;
    };
    if (in(Player::m_bagSpecialItem)) return true;
    for (auto& [key, box] : Player::m_dicStorageBox)
        if (box && in(box->m_bagSpecialItem)) return true;
    return false;
}
}  // namespace

// Compares addresses and reads nothing from the piece. Null is answered with false before the walk
// starts.
bool Player::IsEquipmentHeld(const EquipmentObject* eo) {
    return eo && VisitHeldEquipment([eo](const EquipmentObject* held) { return held == eo; });
}

bool Player::IsBagItemHeld(const BagItem* item) {
    return item && VisitHeldBagItems([item](const BagItem* held) { return held == item; });
}

// Returning false each time keeps the walk going through every holder. The visitor must not add or
// remove boxes or NPCs, since the walk is iterating over those maps. A piece found in two holders
// is visited twice.
void Player::ForEachHeldEquipment(const std::function<void(EquipmentObject*)>& visit) {
    VisitHeldEquipment([&visit](EquipmentObject* held) {
        visit(held);
        return false;
    });
}

// As above, the constant false means no stack is skipped.
void Player::ForEachHeldBagItem(const std::function<void(BagItem*)>& visit) {
    VisitHeldBagItems([&visit](BagItem* held) {
        visit(held);
        return false;
    });
}
