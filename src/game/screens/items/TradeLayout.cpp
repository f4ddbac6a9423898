/*
 * Builds the common layout of the trading screens and fills it with a dealer and a selected item.
 * MakeTrade creates the widgets and connects the caller's callbacks; ShowDealer and ShowSelection
 * later write into the Trade it returns. RunStart wraps a screen's start step, so the exception
 * ShowDealer throws for an unknown NPC becomes a tip and a hidden screen. CanTakeMoney belongs
 * before a payment, because it checks the purse without changing it.
 */
#include "game/screens/items/TradeLayout.h"

#include <cstdint>
#include <exception>
#include <stdexcept>

#include "game/content/CommonItem.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"

namespace items {

using namespace engine;

Trade MakeTrade(Object* root, TradeShape shape, const std::function<void()>& close, const std::function<void(int)>& box,
                const std::function<void()>& action, const std::function<void(int)>& page) {
    Trade t;
    t.frame = MakeFrame(root, close);
    Transform* pt = t.frame.panel;
    // The dealer on the left, the boxes in the middle, the selected item on the right.
    Image* dealer = ui::CreateImage("PartNPC", pt, {-640, -30}, {460, 900}, kPart);
    Transform* dt = &dealer->transform();
    t.npcCG = ui::CreateImage("ImageNPCCG", dt, {0, 90}, {420, 580});
    t.npcCG->preserveAspect = true;
    t.npcCG->raycastTarget = false;
    t.npcName = menus::MakeText("TextNPCName", dt, "", 38, {0, -260}, {420, 56}, TextAnchor::MiddleCenter, menus::kGold);
    t.money = menus::MakeText("TextMoney", dt, "", 32, {0, -350}, {420, 50});
    Image* stock = ui::CreateImage("PartBag", pt, {0, -30}, {660, 900}, kPart);
    Transform* st = &stock->transform();
    Vector2 grid{0, 0};
    // The tabs take the top of the panel, at height 400, so the grid moves down by 80 to make
    // room. Without tabs it stays centred and page goes unused.
    if (shape.tabs > 0) {
        t.tabs = MakeTabs(st, shape.tabs, 4, {0, 400}, page);
        grid = {0, -80};
    }
    t.selTag = MakeSelTag(st);
    t.slots = MakeGrid(st, grid, 0, box);
    if (shape.boxPrices)
        for (Image* back : t.slots.backs) {
            // On a dark strip across the top of the box, so it reads over any icon.
            Image* strip = ui::CreateImage("PriceBack", &back->transform(), {0, kSlot / 2 - 14}, {kSlot - 8, 24},
                                           Color(0, 0, 0, 0.6f));
            // The strip lies on the box, and as a raycast target it could catch presses meant for
            // the box.
            strip->raycastTarget = false;
            t.priceBacks.push_back(strip);
            t.prices.push_back(menus::MakeText("Price", &strip->transform(), "", 20, {0, 0}, {kSlot - 8, 24},
                                               TextAnchor::MiddleCenter, menus::kCream));
        }
    Image* info = ui::CreateImage("PartInfo", pt, {640, -30}, {460, 900}, kPart);
    Transform* it = &info->transform();
    t.info = MakeInfoPanel(it, {0, 6}, {440, 868});
    t.action = menus::MakeButton("ButtonAction", it, "", {0, -375}, {300, 84}, 36, SoundType::None);
    t.action->onClick.AddListener(action);
    t.actionLabel = menus::LabelOf(t.action);
    return t;
}

std::shared_ptr<NPC> ShowDealer(Trade& t) {
    // The default is written back to Player, so it remains the current NPC after this call.
    if (Player::m_curNPC.empty()) Player::m_curNPC = "NPC1028";
    auto it = GlobalCtrl::m_dicNPC.find(Player::m_curNPC);
    if (it == GlobalCtrl::m_dicNPC.end() || !it->second) throw std::runtime_error("NPC<" + Player::m_curNPC + ">不存在");
    t.npcCG->SetSprite(it->second->GetSpritePath());
    t.npcName->SetText(it->second->m_name.GetStr());
    return it->second;
}

void ShowSelection(Trade& t, const CommonItem* item, int index, float factor) {
    const bool selected = item != nullptr;
    // An index outside the grid, such as -1, hides the marker while the item and the action button
    // still show.
    if (selected && index >= 0 && index < (int)t.slots.backs.size()) PlaceSelTag(t.selTag, t.slots.backs[(size_t)index]);
    else t.selTag->object()->SetActive(false);
    t.action->object()->SetActive(selected);
    ShowInfo(t.info, item, GlobalCtrl::Lang3("点击图标查看物品信息", "點擊圖標查看物品信息", "Click the icons to display the information."));
    if (selected) {
        // Set after ShowInfo so that the price at this factor is the one that stays. A price of 0
        // leaves the line blank.
        const int price = item->GetPrice(factor);
        t.info.price->SetText(price != 0 ? "$" + std::to_string(price) : "");
    }
}

void RunStart(UI_Base& screen, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        GlobalCtrl::ShowCenterTips(e.what(), 2, false);
        GlobalCtrl::HideUI(screen.object());
    }
}

bool CanTakeMoney(int amount) {
    // The sum is made in 64 bits because two large ints could overflow. Reaching kMoneyMax exactly
    // is still accepted.
    if ((int64_t)Player::GetMoney() + amount <= Player::kMoneyMax) return true;
    GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3("金钱已达上限，无法出售", "金錢已達上限，無法出售",
                                                 "Your money is at its limit: nothing was sold."),
                               2, false);
    return false;
}

}  // namespace items
