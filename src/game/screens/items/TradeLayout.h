#pragma once
// What the trading screens (shop, selling, gifts) share: the NPC the player deals with on
// the left, a grid of 25 boxes in the middle (under page tabs on the gift screen), the
// selected item with the screen's one action button on the right, and the way they show
// the dealer and the selection.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/UI.h"
#include "game/core/UI_Base.h"
#include "game/core/UI_Widgets.h"
#include "game/screens/items/ItemsLayout.h"

class CommonItem;
class NPC;

namespace items {

struct Trade {
    Frame frame;
    engine::Image* npcCG = nullptr;
    engine::Text* npcName = nullptr;
    engine::Text* money = nullptr;
    Tabs tabs;                           // only with tab pages
    std::vector<engine::Text*> prices;   // a price line on each box, only when asked for,
    std::vector<engine::Image*> priceBacks;  // on its strip (hidden with the price)
    Slots slots;
    engine::Image* selTag = nullptr;
    InfoPanel info;
    UI_MyButton* action = nullptr;
    engine::Text* actionLabel = nullptr;
};

struct TradeShape {
    int tabs = 0;             // page tabs over the grid (0: none)
    bool boxPrices = false;   // a price line at the top of each box
};

Trade MakeTrade(engine::Object* root, TradeShape shape, const std::function<void()>& close,
                const std::function<void(int)>& box, const std::function<void()>& action,
                const std::function<void(int)>& page = {});

// The NPC the player deals with: Player::m_curNPC, which becomes "NPC1028" when no NPC is
// chosen. Throws for an id the NPC table lacks. Shows its portrait and name.
std::shared_ptr<NPC> ShowDealer(Trade& t);

// Shows `item` (in box `index`) priced at `factor`, with the marker on its box and the
// action button, or with none the hint and neither marker nor button.
void ShowSelection(Trade& t, const CommonItem* item, int index, float factor);

// The opener of a trading screen: shows the kept instance over the current screen (hiding
// it) and starts it again, or makes it from "UIPrefab/" + name (it starts when the engine
// starts it).
template <class T>
void OpenTrade(T*& instance, const std::string& name) {
    const bool existed = instance != nullptr;
    if (T* ui = UI_Base::Open(instance, name, true); ui && existed) ui->StartStep();
}

// Runs a trading screen's start step; one that fails (an NPC id the tables lack) shows its
// message as a tip and closes the screen.
void RunStart(UI_Base& screen, const std::function<void()>& step);

// Whether the purse can take `amount` without passing its ceiling; when not, the tip says
// so and the sale must not happen (the goods would go for nothing).
bool CanTakeMoney(int amount);

}  // namespace items
