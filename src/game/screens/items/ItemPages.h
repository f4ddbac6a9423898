#pragma once
// The pages of the item screens and the bags behind them: weapons, armour, shoes, rings,
// materials, potions, special stacks and (the hero's only) skills. One page of one owner
// (the hero's bags or a storage box) is a Shelf: 25 slots that can be read, filled,
// emptied and exchanged the same way whatever they hold.
#include <array>
#include <string>

#include "game/player/Player.h"

class CommonItem;
class EquipmentObject;
class BagItem;
class StorageBox;

namespace items {

constexpr int kSlotNum = Player::kBagSlotNum;
constexpr int kPageNum = 8;  // the bag screen's pages; the storage box has the first seven
constexpr int kSkillPage = 7;
constexpr int kSpecialPage = 6;
constexpr int kPotionPage = 5;
constexpr int kMaterialPage = 4;
constexpr int kRingPage = 3;

// The tab label of a page in the current language ("" outside 0-7).
std::string PageLabel(int page);

// The bags of one owner, by page.
struct Bags {
    std::array<Player::Bag<EquipmentObject*>*, 4> equip{};  // pages 0-3
    Player::Bag<std::string>* material = nullptr;
    Player::Bag<std::string>* drug = nullptr;
    Player::Bag<BagItem*>* special = nullptr;
    Player::Bag<std::string>* skill = nullptr;  // none for a storage box

    static Bags OfPlayer();
    static Bags Of(StorageBox& box);
};

// One page of one owner.
class Shelf {
public:
    Shelf(const Bags& bags, int page) : m_bags(bags), m_page(page) {}
    int page() const { return m_page; }
    // Whether the owner has this page at all.
    bool Exists() const;
    bool Filled(int index) const;
    // The item the slot shows: the piece on pages 0-3, else the definition of the id (of a
    // stack's id on page 6); null for an empty slot, an unknown id or a page outside 0-7.
    CommonItem* Item(int index) const;
    // The id of the slot's item ("" when empty).
    std::string Id(int index) const;
    // The picture of the slot's item ("" when empty).
    std::string Sprite(int index) const;
    // The stack in the slot on page 6, else null.
    BagItem* Stack(int index) const;
    // Exchanges slot `index` with slot `other` of `with` (the same page of any owner).
    void Exchange(int index, const Shelf& with, int other) const;
    // The first empty slot, or -1.
    int FirstEmpty() const;
    // Takes one unit out of the slot: a piece leaves its slot and is returned (the caller
    // keeps or recycles it), an id slot is emptied, a stack loses one and goes back to its
    // pool at 0. Null but for a piece.
    EquipmentObject* TakeOne(int index) const;

private:
    bool InRange(int index) const { return index >= 0 && index < kSlotNum; }
    Bags m_bags;
    int m_page;
};

// Whether the piece in worn slot `w` (0 weapon, 1 armour, 2 shoes, 3 and 4 rings) belongs
// on `page`.
inline int KindPage(int wornIndex) { return wornIndex <= 2 ? wornIndex : kRingPage; }

}  // namespace items
