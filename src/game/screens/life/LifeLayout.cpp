#include "game/screens/life/LifeLayout.h"

#include "game/content/SpecialItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"

namespace life {

using namespace engine;

namespace {
constexpr float kSlot = 128, kGap = 12;
}

SlotGrid MakeSlotGrid(Transform* parent, Vector2 pos, const std::function<void(int)>& press) {
    SlotGrid g;
    const float step = kSlot + kGap;
    for (int i = 0; i < 25; ++i) {
        Vector2 at{pos.x + (i % 5 - 2) * step, pos.y - (i / 5 - 2) * step};
        Image* back = ui::CreateImage("Slot" + std::to_string(i), parent, at, {kSlot, kSlot}, Color(0.16f, 0.15f, 0.2f, 1));
        auto* b = back->object()->AddComponent<UI_MyButton>();
        b->targetGraphic = back;
        b->onClick.AddListener([press, i] { press(i); });
        Transform* bt = &back->transform();
        g.icons[i] = ui::CreateImage("Icon", bt, {0, 12}, {92, 80});
        g.icons[i]->raycastTarget = false;
        g.names[i] = menus::MakeText("Name", bt, "", 20, {0, 12}, {120, 76});
        g.counts[i] = menus::MakeText("Num", bt, "", 22, {0, -46}, {118, 30}, TextAnchor::MiddleRight, menus::kGold);
        g.buttons[i] = b;
    }
    g.selTag = ui::CreateImage("SelTag", parent, pos, {kSlot + 10, kSlot + 10}, Color(1, 0.86f, 0.4f, 0.55f));
    g.selTag->raycastTarget = false;
    return g;
}

const SpecialItem* ItemInSlot(int index) {
    if (index < 0 || index >= Player::kBagSlotNum) return nullptr;
    const BagItem* stack = Player::m_bagSpecialItem[(size_t)index];
    if (!stack) return nullptr;
    auto it = GlobalCtrl::m_dicSpecialItem.find(stack->m_id);
    return it == GlobalCtrl::m_dicSpecialItem.end() ? nullptr : it->second.get();
}

void TakeOne(int index) {
    if (index < 0 || index >= Player::kBagSlotNum) return;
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
        b->object()->SetActive(item != nullptr);
        if (!item) {
            b->SetInteractable(false);
            continue;
        }
        bool use = usable(*item);
        b->SetInteractable(use);
        Color c = ItemColor(*item);
        if (!use) c = Color(c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1);
        g.icons[(size_t)i]->color = c;
        g.names[(size_t)i]->SetText(item->GetName());
        g.names[(size_t)i]->color = use ? menus::kCream : menus::kMuted;
        g.counts[(size_t)i]->SetText(std::to_string(Player::m_bagSpecialItem[(size_t)i]->GetNum()));
        if (use && first < 0) first = i;
    }
    g.selTag->object()->SetActive(false);
    return first;
}

void SelectSlot(SlotGrid& g, int index) {
    if (index < 0 || index >= 25) return;
    auto* from = RectTransform::Of(g.buttons[(size_t)index]->object());
    auto* mark = RectTransform::Of(g.selTag->object());
    mark->SetAnchoredPosition(from->anchoredPosition());
    g.selTag->object()->SetActive(true);
}

}  // namespace life
