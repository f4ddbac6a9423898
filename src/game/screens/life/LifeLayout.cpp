/*
 * Draws the special-item bag as a 5 by 5 grid and reads or changes the stacks behind it.
 * MakeSlotGrid builds the widgets once, RefreshSlots fills them from Player::m_bagSpecialItem, and
 * SelectSlot then moves the mark. Grid index and bag index are the same number. TakeOne changes
 * only the bag, so a caller has to run RefreshSlots afterwards to show the result.
 */
#include "game/screens/life/LifeLayout.h"

#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"

namespace life {

using namespace engine;

namespace {
constexpr float kSlot = 112, kGap = 10;
}

SlotGrid MakeSlotGrid(Transform* parent, Vector2 pos, const std::function<void(int)>& press) {
    SlotGrid g;
    // Centres are 122 apart, which makes the tray 5 * 122 + 10 = 620 wide, with one gap left over
    // as its border.
    const float step = kSlot + kGap;
    // A tray of 25 wells under the stacks, so an empty bag still reads as a bag; the
    // selection frame sits between them and the stacks.
    Image* tray = ui::CreateImage("Tray", parent, pos, {5 * step + kGap, 5 * step + kGap}, Color(0.07f, 0.065f, 0.1f, 1));
    tray->raycastTarget = false;
    for (int i = 0; i < 25; ++i) {
        // Column and row run from -2 to 2 around the centre. Index 7 is column 2, row 1, so it
        // sits at pos.x and pos.y + 122; index 0 sits at pos.x - 244 and pos.y + 244.
        Vector2 at{pos.x + (i % 5 - 2) * step, pos.y - (i / 5 - 2) * step};
        Image* well = ui::CreateImage("Well" + std::to_string(i), parent, at, {kSlot, kSlot}, Color(0.12f, 0.11f, 0.16f, 1));
        well->raycastTarget = false;
    }
    // The frame is 12 larger than a slot, so 6 show on each side, which stays within the gap of
    // 10.
    g.selTag = ui::CreateImage("SelTag", parent, pos, {kSlot + 12, kSlot + 12}, Color(1, 0.84f, 0.36f, 1));
    g.selTag->raycastTarget = false;
    for (int i = 0; i < 25; ++i) {
        Vector2 at{pos.x + (i % 5 - 2) * step, pos.y - (i / 5 - 2) * step};
        Image* back = ui::CreateImage("Slot" + std::to_string(i), parent, at, {kSlot, kSlot}, Color(0.2f, 0.19f, 0.26f, 1));
        auto* b = back->object()->AddComponent<UI_MyButton>();
        b->targetGraphic = back;
        // The callback is copied into the listener, because the reference parameter may be gone by
        // the time a slot is pressed.
        b->onClick.AddListener([press, i] { press(i); });
        Transform* bt = &back->transform();
        g.icons[i] = ui::CreateImage("Icon", bt, {0, 10}, {84, 70});
        g.icons[i]->raycastTarget = false;
        g.names[i] = menus::MakeText("Name", bt, "", 19, {0, 10}, {108, 70});
        g.counts[i] = menus::MakeText("Num", bt, "", 21, {-4, -40}, {100, 26}, TextAnchor::MiddleRight, menus::kGold);
        g.buttons[i] = b;
    }
    return g;
}

// Null stands for an index out of range, an empty slot or an id missing from the item table. The
// result belongs to that table and not to the stack, so it stays usable after the stack is
// recycled.
const SpecialItem* ItemInSlot(int index) {
    if (index < 0 || index >= Player::kBagSlotNum) return nullptr;
    const BagItem* stack = Player::m_bagSpecialItem[(size_t)index];
    if (!stack) return nullptr;
    auto it = GlobalCtrl::m_dicSpecialItem.find(stack->m_id);
    return it == GlobalCtrl::m_dicSpecialItem.end() ? nullptr : it->second.get();
}

void TakeOne(int index) {
    if (index < 0 || index >= Player::kBagSlotNum) return;
    // A reference to the slot itself, so setting it to null below empties the bag and not just a
    // local copy.
    BagItem*& stack = Player::m_bagSpecialItem[(size_t)index];
    if (!stack) return;
    stack->AddNum(-1);
    if (stack->GetNum() <= 0) {
        stack->Recycle();
        stack = nullptr;
    }
}

Color ItemColor(const SpecialItem& item) {
    switch (item.m_type) {
        case SpecialItemType::Bait: return {0.62f, 0.44f, 0.3f, 1};
        case SpecialItemType::Fish: return {0.34f, 0.56f, 0.78f, 1};
        case SpecialItemType::Seed: return {0.5f, 0.66f, 0.3f, 1};
        case SpecialItemType::Fertilizer: return {0.56f, 0.42f, 0.22f, 1};
        case SpecialItemType::Insecticide: return {0.7f, 0.3f, 0.5f, 1};
        case SpecialItemType::Food: return {0.86f, 0.6f, 0.3f, 1};
        default: return {0.46f, 0.46f, 0.52f, 1};
    }
}

int RefreshSlots(SlotGrid& g, const std::function<bool(const SpecialItem&)>& usable) {
    int first = -1;
    for (int i = 0; i < 25; ++i) {
        const SpecialItem* item = ItemInSlot(i);
        UI_MyButton* b = g.buttons[(size_t)i];
        // Hiding the slot uncovers the well beneath it. A stack whose id is unknown is hidden too,
        // since ItemInSlot returns null for it.
        b->object()->SetActive(item != nullptr);
        if (!item) {
            b->SetInteractable(false);
            continue;
        }
        bool use = usable(*item);
        b->SetInteractable(use);
        Color c = ItemColor(*item);
        // Items the screen cannot use keep their hue at 45 percent brightness: a red of 0.6
        // becomes 0.27.
        if (!use) c = Color(c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1);
        g.icons[(size_t)i]->color = c;
        g.names[(size_t)i]->SetText(item->GetName());
        g.names[(size_t)i]->color = use ? menus::kCream : menus::kMuted;
        // The stack can be read without a check, because ItemInSlot returned an item and so found
        // a stack in this slot.
        g.counts[(size_t)i]->SetText(std::to_string(Player::m_bagSpecialItem[(size_t)i]->GetNum()));
        if (use && first < 0) first = i;
    }
    // The first usable slot is returned but not marked, so a caller that wants it selected calls
    // SelectSlot after this.
    g.selTag->object()->SetActive(false);
    return first;
}

void SelectSlot(SlotGrid& g, int index) {
    // The -1 that RefreshSlots returns for no usable slot can be passed straight in and leaves the
    // mark as it is.
    if (index < 0 || index >= 25) return;
    auto* from = RectTransform::Of(g.buttons[(size_t)index]->object());
    auto* mark = RectTransform::Of(g.selTag->object());
    // The position can be copied as it is because the mark and the slots were created under the
    // same parent.
    mark->SetAnchoredPosition(from->anchoredPosition());
    g.selTag->object()->SetActive(true);
}

}  // namespace life
