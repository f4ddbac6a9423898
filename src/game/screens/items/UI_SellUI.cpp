/*
 * Sells the player's goods from one bag page, shown in 25 boxes, one unit per press. OpenUI stores
 * the terms in statics, and StartStep later reads them to clear the selection and draw the boxes.
 * RefreshList decides what is on offer and writes it to m_bagItem, which the box and sell buttons
 * then work from, so it has to run again after a sale. A box number is also the slot number in the
 * bag, so items that are filtered out leave gaps instead of moving the others up.
 */
#include "game/screens/items/UI_SellUI.h"

#include <algorithm>
#include <exception>

#include "engine/core/Statics.h"
#include "game/content/CommonItem.h"
#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/screens/items/ItemPages.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameEvent.h"

using engine::Object;
using engine::Transform;

int UI_SellUI::m_type = 0;
float UI_SellUI::m_priceFactor = 1;
bool UI_SellUI::m_isListed = false;
std::vector<std::string> UI_SellUI::m_listSellItemID;
std::array<CommonItem*, UI_SellUI::kBoxNum> UI_SellUI::m_bagItem{};
UI_SellUI* UI_SellUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_SellUI::m_type, UI_SellUI::m_priceFactor, UI_SellUI::m_isListed,
                                                 UI_SellUI::m_listSellItemID, UI_SellUI::m_bagItem, UI_SellUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_SellUI", [] { return std::make_unique<UI_SellUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/SellUI", &UI_SellUI::Create);
    // The story event supplies the terms: its first integer is the kind, its float the price
    // factor, a second integer of exactly 1 turns listed mode on, and its strings are the ids
    // wanted.
    GameEvent::SetScreenAction(GameEventType::SellUI, [](const GameEvent& e) {
        UI_SellUI::OpenUI(e.m_valueInt, e.m_valueFloat, e.m_valueInt2 == 1, e.m_listStr);
    });
    return true;
}();

void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

// The special-item type each stack kind (6-12) buys.
SpecialItemType StackType(int kind) {
    // RefreshList asks this only outside listed mode on the special page, which Page then gives
    // just for kinds 6 to 12, so None is a fallback. Kind 10, for example, buys Fish.
    switch (kind) {
        case 6: return SpecialItemType::Seed;
        case 7: return SpecialItemType::Fertilizer;
        case 8: return SpecialItemType::Insecticide;
        case 9: return SpecialItemType::Bait;
        case 10: return SpecialItemType::Fish;
        case 11: return SpecialItemType::Food;
        case 12: return SpecialItemType::EnchantedStone;
        default: return SpecialItemType::None;
    }
}
}  // namespace

// Listed mode is tested first and overrides the kind: kind 2 with a list reads the special page,
// while kind 2 without one reads equipment bag 2. Kind 13 without a list gives -1.
int UI_SellUI::Page() {
    if (m_isListed) return items::kSpecialPage;
    if (m_type >= 0 && m_type <= 3) return m_type;
    if (m_type == 4) return items::kPotionPage;
    if (m_type == 5) return items::kMaterialPage;
    if (m_type >= 6 && m_type <= 12) return items::kSpecialPage;
    return -1;  // a kind the screen gives no meaning: nothing on offer
}

// True in listed mode too, whatever m_type holds, because it asks for the page and not for the
// kind.
bool UI_SellUI::StackKind() { return Page() == items::kSpecialPage; }

Object* UI_SellUI::Create(Transform* parent) {
    Object* root = menus::MakeScreenRoot("SellUI", 20, parent);
    auto* s = root->AddComponent<UI_SellUI>();
    // The component is added before the layout is built because the button callbacks capture its
    // pointer. No tab callback is passed, since one opening deals with a single page.
    s->m_trade = items::MakeTrade(root, {0, true}, [s] { s->ButtonClosePress(); }, [s](int k) { s->ButtonItemPress(k); },
                                  [s] { s->ButtonSellPress(); });
    // A reference, so the widget pointers copied below point into the same layout that m_trade
    // keeps for later refreshes.
    items::Trade& t = s->m_trade;
    s->m_textTitle = t.frame.title;
    s->m_imageNPCCG = t.npcCG;
    s->m_textNPCName = t.npcName;
    s->m_textMoney = t.money;
    s->m_imageSelTag = t.selTag;
    for (int i = 0; i < kBoxNum; ++i) {
        s->m_imageBox[(size_t)i] = t.slots.icons[(size_t)i];
        s->m_textBoxNum[(size_t)i] = t.slots.counts[(size_t)i];
        s->m_textBoxPrice[(size_t)i] = t.prices[(size_t)i];
    }
    s->m_textSelectName = t.info.name;
    s->m_textSelectPrice = t.info.price;
    s->m_buttonSell = t.action;
    s->m_textSell = t.actionLabel;
    return root;
}

void UI_SellUI::OpenUI(int type, float priceFactor, bool isListed, const std::vector<std::string>& listItemID) {
    // The terms must be stored before the screen opens, as StartStep takes them from these
    // statics. The id list is copied, so the caller's vector need not outlive the call.
    m_type = type;
    m_priceFactor = priceFactor;
    m_isListed = isListed;
    m_listSellItemID = listItemID;
    items::OpenTrade(m_UI, "SellUI");
}

void UI_SellUI::OnDestroy() {
    // The check keeps a screen that is going away from clearing the pointer to another one that
    // has already taken its place.
    if (m_UI == this) m_UI = nullptr;
}

void UI_SellUI::StartStep() {
    items::RunStart(*this, [this] {
        // The end mode goes back to 0 at the start, so a sale made in an earlier opening is not
        // read as one made in this one.
        GlobalCtrl::m_eventUIEndMode = 0;
        m_curSelItem = nullptr;
        m_curSelIndex = -1;
        RefreshStatic();
        RefreshList();
        RefreshSelectInfo();
    });
}

void UI_SellUI::RefreshStatic() {
    items::ShowDealer(m_trade);
    m_textTitle->SetText(GlobalCtrl::Lang3("出售", "出售", "Sell"));
    m_textSell->SetText(GlobalCtrl::Lang3("出售", "出售", "Sell"));
}

void UI_SellUI::RefreshList() {
    // Money is redrawn here as well, so the one call after a sale updates both the balance and the
    // boxes.
    m_textMoney->SetText("$" + GlobalCtrl::GetNumStr(Player::GetMoney()));
    const int page = Page();
    const items::Shelf shelf(items::Bags::OfPlayer(), page);
    for (int i = 0; i < kBoxNum; ++i) {
        // With page -1 the shelf is never asked for an item, so the boxes all come out empty.
        CommonItem* item = page >= 0 ? shelf.Item(i) : nullptr;
        if (item && page == items::kSpecialPage) {
            // A stack whose id is no special item, or of a type this kind does not buy, stays out.
            const auto* goods = dynamic_cast<const SpecialItem*>(item);
            const bool wanted = m_isListed ? std::find(m_listSellItemID.begin(), m_listSellItemID.end(), item->GetID()) !=
                                                 m_listSellItemID.end()
                                           : goods && goods->m_type == StackType(m_type);
            if (!goods || !wanted) item = nullptr;
        }
        m_bagItem[(size_t)i] = item;
    }
    for (int i = 0; i < kBoxNum; ++i) {
        const auto k = (size_t)i;
        m_textBoxNum[k]->SetText("");
        CommonItem* item = m_bagItem[k];
        // The price plate is hidden along with the icon and the price, so an empty or filtered
        // slot shows as a bare box.
        m_trade.priceBacks[k]->object()->SetActive(item != nullptr);
        if (!item) {
            m_imageBox[k]->SetEnabled(false);
            m_textBoxPrice[k]->SetText("");
            continue;
        }
        items::ShowIcon(m_imageBox[k], item->GetSpritePath());
        // The label uses the same GetPrice call and factor as ButtonSellPress, so the price shown
        // is the price paid.
        m_textBoxPrice[k]->SetText("$" + std::to_string(item->GetPrice(m_priceFactor)));
        if (StackKind())
            if (BagItem* stack = shelf.Stack(i)) m_textBoxNum[k]->SetText(GlobalCtrl::GetNumStr(stack->GetNum()));
    }
}

void UI_SellUI::RefreshSelectInfo() { items::ShowSelection(m_trade, m_curSelItem, m_curSelIndex, m_priceFactor); }

void UI_SellUI::ButtonItemPress(int index) {
    if (index < 0 || index >= kBoxNum) return;
    // Pressing an empty box stores a null item, which clears the previous choice and makes a
    // following sell press end in the tip.
    m_curSelItem = m_bagItem[(size_t)index];
    m_curSelIndex = index;
    RefreshSelectInfo();
}

void UI_SellUI::ButtonSellPress() {
    const int index = m_curSelIndex;
    // The selection must still match what the box offers. This also keeps the index within
    // m_bagItem before it is read.
    if (!m_curSelItem || index < 0 || index >= kBoxNum || m_bagItem[(size_t)index] != m_curSelItem) {
        Tip(GlobalCtrl::Lang3("未选择物品", "未選擇物品", "Haven't selected one item."));
        return;
    }
    const int price = m_curSelItem->GetPrice(m_priceFactor);
    // At the money ceiling the item would go for nothing: the sale is refused instead.
    if (!items::CanTakeMoney(price)) return;
    Player::AddMoney(price);
    const items::Shelf shelf(items::Bags::OfPlayer(), Page());
    // A non-null result is an equipment piece that has left the bag and now belongs to this
    // method, so it is recycled here.
    if (EquipmentObject* piece = shelf.TakeOne(index)) piece->Recycle();
    UIFXDisplayCtrl::Show(UIFXType::Exchange, items::ScreenAt(m_trade.slots.backs[(size_t)index]));
    // A stack stays selected while units remain, so repeated presses sell it down: with 3 units,
    // two sales keep the selection and the third clears it. On the other pages the selection is
    // dropped after each sale.
    if (!StackKind() || !shelf.Filled(index)) {
        m_curSelItem = nullptr;
        m_curSelIndex = -1;
    }
    RefreshSelectInfo();
    SoundManager::Play(SoundType::FinishExchange);
    // Until this runs, m_bagItem still holds the offer from before the sale.
    RefreshList();
    GlobalCtrl::m_eventUIEndMode = 1;
}

void UI_SellUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_SellUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
