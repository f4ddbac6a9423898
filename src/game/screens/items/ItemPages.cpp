/*
 * Gives differently stored bags one slot interface, so a screen can treat equipment pointers, id
 * strings and stacks alike. Bags gathers pointers to the containers of the hero or of a storage
 * box, and a Shelf picks one page of them. Reads build on each other: Exists guards Filled, Filled
 * guards Id and Item, and Sprite rests on those. A Shelf holds no items itself, so its const
 * methods Exchange and TakeOne still change the owner's real bags.
 */
#include "game/screens/items/ItemPages.h"

#include <utility>

#include "game/content/Drug.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/GoodsItem.h"
#include "game/content/Skill.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/StorageBox.h"

namespace items {

std::string PageLabel(int page) {
    switch (page) {
        case 0: return GlobalCtrl::Lang3("武器", "武器", "Weapon");
        case 1: return GlobalCtrl::Lang3("护甲", "護甲", "Armor");
        case 2: return GlobalCtrl::Lang3("鞋", "鞋", "Shoes");
        case 3: return GlobalCtrl::Lang3("饰品", "飾品", "Ornament");
        case 4: return GlobalCtrl::Lang3("材料", "材料", "Material");
        case 5: return GlobalCtrl::Lang3("药水", "藥水", "Potion");
        case 6: return GlobalCtrl::Lang3("特殊", "特殊", "Special");
        case 7: return GlobalCtrl::Lang3("技能", "技能", "Skill");
        default: return "";
    }
}

// The order of the equipment array is the page numbering: weapons 0, armour 1, shoes 2, rings 3.
Bags Bags::OfPlayer() {
    Bags b;
    b.equip = {&Player::m_bagWeapon, &Player::m_bagArmor, &Player::m_bagShoes, &Player::m_bagRings};
    b.material = &Player::m_bagEnhanceMaterial;
    b.drug = &Player::m_bagDrug;
    b.special = &Player::m_bagSpecialItem;
    b.skill = &Player::m_bagSkill;
    return b;
}

// The result points into `box`, which must outlive it and any Shelf made from it. `skill` stays
// null, so page 7 does not exist for a box.
Bags Bags::Of(StorageBox& box) {
    Bags b;
    b.equip = {&box.m_bagWeapon, &box.m_bagArmor, &box.m_bagShoes, &box.m_bagRings};
    b.material = &box.m_bagEnhanceMaterial;
    b.drug = &box.m_bagDrug;
    b.special = &box.m_bagSpecialItem;
    return b;
}

namespace {
// Covers the pages whose slots are plain id strings. Null means either another kind of page or an
// owner without that bag.
Player::Bag<std::string>* Ids(const Bags& b, int page) {
    switch (page) {
        case kMaterialPage: return b.material;
        case kPotionPage: return b.drug;
        case kSkillPage: return b.skill;
        default: return nullptr;
    }
}

// Looks up without inserting, so an unknown id adds no entry. The dictionary keeps ownership of
// the object returned.
template <typename T>
T* Find(const Dic<T>& dic, const std::string& id) {
    auto it = dic.find(id);
    return it == dic.end() ? nullptr : it->second.get();
}
}  // namespace

// Negative and too large pages fall through to Ids and give false. The other methods can therefore
// test just `m_page < 4` once this has passed.
bool Shelf::Exists() const {
    if (m_page >= 0 && m_page < 4) return m_bags.equip[(size_t)m_page] != nullptr;
    if (m_page == kSpecialPage) return m_bags.special != nullptr;
    return Ids(m_bags, m_page) != nullptr;
}

// Empty means a null pointer on the equipment and special pages, and an empty string on the id
// pages. The range and page tests come first because the lines below dereference the bag.
bool Shelf::Filled(int index) const {
    if (!InRange(index) || !Exists()) return false;
    if (m_page < 4) return (*m_bags.equip[(size_t)m_page])[(size_t)index] != nullptr;
    if (m_page == kSpecialPage) return (*m_bags.special)[(size_t)index] != nullptr;
    return !(*Ids(m_bags, m_page))[(size_t)index].empty();
}

std::string Shelf::Id(int index) const {
    if (!Filled(index)) return "";
    if (m_page < 4) return (*m_bags.equip[(size_t)m_page])[(size_t)index]->GetID();
    if (m_page == kSpecialPage) return (*m_bags.special)[(size_t)index]->m_id;
    return (*Ids(m_bags, m_page))[(size_t)index];
}

// Equipment gives the very piece in the slot, while the other pages give the shared definition
// found by id. A filled slot can thus still return null when its id has no definition.
CommonItem* Shelf::Item(int index) const {
    if (!Filled(index)) return nullptr;
    if (m_page < 4) return (*m_bags.equip[(size_t)m_page])[(size_t)index];
    const std::string id = Id(index);
    switch (m_page) {
        case kMaterialPage: return Find(GlobalCtrl::m_dicEnhanceMaterial, id);
        case kPotionPage: return Find(GlobalCtrl::m_dicDrug, id);
        case kSpecialPage: return Find(GlobalCtrl::m_dicSpecialItem, id);
        case kSkillPage: return Find(GlobalCtrl::m_dicSkill, id);
        default: return nullptr;
    }
}

std::string Shelf::Sprite(int index) const {
    if (CommonItem* item = Item(index)) return item->GetSpritePath();
    return Filled(index) ? "Image/Default/Goods" : "";
}

BagItem* Shelf::Stack(int index) const {
    return m_page == kSpecialPage && Filled(index) ? (*m_bags.special)[(size_t)index] : nullptr;
}

// Equal pages guarantee equal slot types, which the swaps need. Moving into an empty slot is the
// same operation: the empty value travels back. If either index or page is invalid, nothing
// changes.
void Shelf::Exchange(int index, const Shelf& with, int other) const {
    if (!InRange(index) || !with.InRange(other) || m_page != with.m_page || !Exists() || !with.Exists()) return;
    const auto i = (size_t)index, j = (size_t)other;
    if (m_page < 4) std::swap((*m_bags.equip[(size_t)m_page])[i], (*with.m_bags.equip[(size_t)m_page])[j]);
    else if (m_page == kSpecialPage) std::swap((*m_bags.special)[i], (*with.m_bags.special)[j]);
    else std::swap((*Ids(m_bags, m_page))[i], (*Ids(with.m_bags, m_page))[j]);
}

EquipmentObject* Shelf::TakeOne(int index) const {
    if (!Filled(index)) return nullptr;
    const auto i = (size_t)index;
    // The slot is nulled as the piece is handed out, so the bag no longer refers to what the
    // caller now holds.
    if (m_page < 4) return std::exchange((*m_bags.equip[(size_t)m_page])[i], nullptr);
    if (m_page == kSpecialPage) {
        // A reference to the slot itself, so that nulling it below empties the bag. A stack of 3
        // stays with 2; a stack of 1 reaches 0, is recycled and leaves the slot.
        BagItem*& stack = (*m_bags.special)[i];
        stack->AddNum(-1);
        if (stack->GetNum() <= 0) {
            stack->Recycle();
            stack = nullptr;
        }
        return nullptr;
    }
    (*Ids(m_bags, m_page))[i].clear();
    return nullptr;
}

int Shelf::FirstEmpty() const {
    // Filled is also false on a page the owner lacks, so without this test slot 0 would be
    // reported as free there.
    if (!Exists()) return -1;
    for (int i = 0; i < kSlotNum; ++i)
        if (!Filled(i)) return i;
    return -1;
}

}  // namespace items
