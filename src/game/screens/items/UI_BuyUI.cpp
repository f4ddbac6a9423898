/*
 * Runs the shop from the story event that opens it to the sum handed back at the close. OpenUI
 * parses the offer into the static stock, and StartStep notes the player's money, finds the dealer
 * and draws the lines. Pressing a line selects its item, and the buy button then puts one piece
 * into the bag, counts it on the dealer and redraws. Stock, offered counts and dealer are static
 * and shared by these steps. The outcome goes back through GlobalCtrl: m_eventUIEndMode tells of a
 * purchase, m_costMoney the sum.
 */
#include "game/screens/items/UI_BuyUI.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Statics.h"
#include "engine/resources/Json.h"
#include "game/content/CommonItem.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameEvent.h"

using engine::Image;
using engine::Object;
using engine::TextAnchor;
using engine::Transform;
namespace ui = engine::ui;

std::shared_ptr<NPC> UI_BuyUI::m_npc;
std::vector<std::string> UI_BuyUI::m_listItem;
engine::OrderedMap<std::string, int32_t> UI_BuyUI::m_dicItemNum;
float UI_BuyUI::m_priceFactor = 1;
UI_BuyUI* UI_BuyUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_BuyUI::m_npc, UI_BuyUI::m_listItem, UI_BuyUI::m_dicItemNum,
                                                 UI_BuyUI::m_priceFactor, UI_BuyUI::m_UI);

// Runs during static initialisation, so the behaviour, the prefab builder and the story action are
// registered without an explicit call. The event's string list becomes the offer and its float the
// price factor.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_BuyUI", [] { return std::make_unique<UI_BuyUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/BuyUI", &UI_BuyUI::Create);
    GameEvent::SetScreenAction(GameEventType::BuyUI, [](const GameEvent& e) { UI_BuyUI::OpenUI(e.m_listStr, e.m_valueFloat); });
    return true;
}();

void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

// Pieces of this id the dealer has already sold. No dealer, or an id without an entry, counts as
// 0, so the full offer shows.
int SoldOf(const NPC* npc, const std::string& id) {
    if (!npc) return 0;
    auto it = npc->m_dicSelNum.find(id);
    return it == npc->m_dicSelNum.end() ? 0 : it->second;
}
}  // namespace

Object* UI_BuyUI::Create(Transform* parent) {
    Object* root = menus::MakeScreenRoot("BuyUI", 20, parent);
    auto* s = root->AddComponent<UI_BuyUI>();
    s->m_trade = items::MakeTrade(root, {}, [s] { s->ButtonClosePress(); }, [s](int k) { s->ButtonItemPress(k); },
                                  [s] { s->ButtonBuyPress(); });
    items::Trade& t = s->m_trade;
    s->m_textTitle = t.frame.title;
    s->m_imageNPCCG = t.npcCG;
    s->m_textNPCName = t.npcName;
    s->m_textMoney = t.money;
    s->m_imageSelTag = t.selTag;
    for (int i = 0; i < kLineNum; ++i) {
        s->m_imageBox[(size_t)i] = t.slots.icons[(size_t)i];
        s->m_textBoxNum[(size_t)i] = t.slots.counts[(size_t)i];
    }
    s->m_textSelectPrice = t.info.price;
    s->m_buttonBuy = t.action;
    s->m_textBuy = t.actionLabel;
    return root;
}

void UI_BuyUI::OpenUI(const std::vector<std::string>& listItemInfo, float priceFactor) {
    // Built in locals and moved into the statics only after the last entry has passed, so a throw
    // halfway leaves the former stock whole. "potion/3" gives the id "potion" with a count of 3.
    std::vector<std::string> list;
    engine::OrderedMap<std::string, int32_t> counts;
    for (const std::string& entry : listItemInfo) {
        std::vector<std::string> parts = GlobalCtrl::TranStringToList(entry, '/');
        int count = 0;
        if (parts.size() < 2 || !engine::cell::ParseInt(parts[1], count))
            throw std::runtime_error("商店物品<" + entry + ">格式错误");
        if (counts.count(parts[0])) throw std::runtime_error("商店物品<" + parts[0] + ">重复");
        list.push_back(parts[0]);
        counts[parts[0]] = count;
    }
    m_listItem = std::move(list);
    m_dicItemNum = std::move(counts);
    m_priceFactor = priceFactor;
    items::OpenTrade(m_UI, "BuyUI");
}

void UI_BuyUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_BuyUI::StartStep() {
    items::RunStart(*this, [this] {
        // The base for the spent sum, so it is taken before anything can be bought.
        m_oldMoney = Player::GetMoney();
        m_open = true;
        // Stays 0 until ButtonBuyPress sets it to 1 after a completed purchase.
        GlobalCtrl::m_eventUIEndMode = 0;
        m_curSelItem = nullptr;
        m_curSelIndex = -1;
        // Has to come before RefreshList, which reads the sold counts of the m_npc set here.
        RefreshStatic();
        RefreshList();
        RefreshSelectInfo();
    });
}

void UI_BuyUI::RefreshStatic() {
    m_npc = items::ShowDealer(m_trade);
    m_textTitle->SetText(GlobalCtrl::Lang3("购买", "購買", "Buy"));
    m_textBuy->SetText(GlobalCtrl::Lang3("购买", "購買", "Buy"));
}

void UI_BuyUI::RefreshList() {
    m_textMoney->SetText("$" + GlobalCtrl::GetNumStr(Player::GetMoney()));
    // Sold-out ids leave the list before it is drawn. Going from the back, an erase shifts only
    // entries already visited, and the unsigned i ends correctly on an empty list too.
    for (size_t i = m_listItem.size(); i-- > 0;)
        if (SoldOf(m_npc.get(), m_listItem[i]) >= m_dicItemNum[m_listItem[i]]) m_listItem.erase(m_listItem.begin() + (long)i);
    for (int i = 0; i < kLineNum; ++i) {
        // Lines past the end are blanked, so a line freed by a sold-out item does not keep its old
        // icon and count.
        if (i >= (int)m_listItem.size()) {
            m_imageBox[(size_t)i]->SetEnabled(false);
            m_textBoxNum[(size_t)i]->SetText("");
            continue;
        }
        const std::string& id = m_listItem[(size_t)i];
        const CommonItem* item = GlobalCtrl::GetCommonItem(id);
        items::ShowIcon(m_imageBox[(size_t)i], item ? item->GetSpritePath() : "");
        // Offered less sold: 5 offered and 2 sold shows x3. At 5 sold the id was already erased
        // above.
        m_textBoxNum[(size_t)i]->SetText("x" + std::to_string(m_dicItemNum[id] - SoldOf(m_npc.get(), id)));
    }
}

void UI_BuyUI::RefreshSelectInfo() { items::ShowSelection(m_trade, m_curSelItem, m_curSelIndex, m_priceFactor); }

void UI_BuyUI::ButtonItemPress(int index) {
    if (index < 0 || index >= (int)m_listItem.size() || index >= kLineNum) return;  // an empty line
    m_curSelIndex = index;
    m_curSelItem = GlobalCtrl::GetCommonItem(m_listItem[(size_t)index]);
    RefreshSelectInfo();
}

void UI_BuyUI::ButtonBuyPress() {
    if (!m_curSelItem || m_curSelIndex < 0 || m_curSelIndex >= (int)m_listItem.size()) {
        Tip(GlobalCtrl::Lang3("未选择物品", "未選擇物品", "Haven't selected one item."));
        return;
    }
    const std::string id = m_listItem[(size_t)m_curSelIndex];
    const int price = m_curSelItem->GetPrice(m_priceFactor);
    if (Player::GetMoney() < price) {
        Tip(GlobalCtrl::Lang3("钱不够", "錢不夠", "Don't have enough money."));
        return;
    }
    // The piece goes into the bag before the money is taken, so a refusal costs nothing and leaves
    // the sold count alone.
    if (Player::AddItemToBag(id, false) < 0) return;  // the bag's own tip says it is full
    Player::AddMoney(-price);
    UIFXDisplayCtrl::Show(UIFXType::Exchange, items::ScreenAt(m_trade.slots.backs[(size_t)m_curSelIndex]));
    int& sold = m_npc->m_dicSelNum[id];
    sold += 1;
    // After the last piece the following lines move up by one, so the selection is cleared instead
    // of passing to the next item. While pieces remain it stays, and another press buys one more.
    if (sold >= m_dicItemNum[id]) {
        m_listItem.erase(m_listItem.begin() + m_curSelIndex);
        m_curSelItem = nullptr;
        m_curSelIndex = -1;
        RefreshSelectInfo();
    }
    SoundManager::Play(SoundType::FinishExchange);
    RefreshList();
    GlobalCtrl::m_eventUIEndMode = 1;
}

void UI_BuyUI::OnClose() {
    // Set on every close, so a story condition never reads the sum of an earlier visit.
    if (!m_open) return;
    // Lowered at the first close, so a repeated one cannot overwrite the sum. Opening with 1000
    // and leaving with 700 gives 300.
    m_open = false;
    GlobalCtrl::m_costMoney = m_oldMoney - Player::GetMoney();
}

void UI_BuyUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_BuyUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
