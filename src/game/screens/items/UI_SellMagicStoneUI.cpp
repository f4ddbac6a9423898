/*
 * Exchanges magic stones for money and adventure score in three fixed lots or all at once. OpenUI
 * shows the pop-up only to a player who has stones, and RefreshText writes what each lot pays and
 * disables those too large. ButtonSellPress makes a single sale and hides the window. Both take
 * the amount from LotSize, so the text and the payment agree.
 */
#include "game/screens/items/UI_SellMagicStoneUI.h"

#include <string>

#include "engine/core/Statics.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/player/Player.h"
#include "game/screens/items/ItemsLayout.h"
#include "game/screens/items/TradeLayout.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameEvent.h"

using engine::Object;
using engine::TextAnchor;
using engine::Transform;
namespace ui = engine::ui;

UI_SellMagicStoneUI* UI_SellMagicStoneUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_SellMagicStoneUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_SellMagicStoneUI", [] { return std::make_unique<UI_SellMagicStoneUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/SellMagicStoneUI", &UI_SellMagicStoneUI::Create);
    GameEvent::SetCommonAction(7, [](const GameEvent&) { UI_SellMagicStoneUI::OpenUI(); });
    return true;
}();

constexpr int kFixedLots[3] = {100, 1000, 10000};
}  // namespace

// Indexes 0 to 2 are the fixed lots; any other index means the whole holding, read live, so the
// answer for "all" changes as soon as the stones are taken.
int UI_SellMagicStoneUI::LotSize(int index) {
    return index >= 0 && index < 3 ? kFixedLots[index] : Player::GetMagicStone();
}

Object* UI_SellMagicStoneUI::Create(Transform* parent) {
    Object* root = menus::MakeScreenRoot("SellMagicStoneUI", 30, parent);
    auto* s = root->AddComponent<UI_SellMagicStoneUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.5f);
    Transform* pt = &menus::MakePanel("Panel", rt, {0, 0}, {1000, 820})->transform();
    s->m_textStoneNum = menus::MakeText("TextStoneNum", pt, "", 40, {0, 340}, {900, 60}, TextAnchor::MiddleCenter, menus::kGold);
    for (int i = 0; i < kLotNum; ++i) {
        // The rows stand at 210, 80, -50 and -180; at 112 high they leave a gap of 18.
        const float y = 210 - (float)i * 130;
        engine::Image* row = ui::CreateImage("PartLot" + std::to_string(i), pt, {0, y}, {900, 112}, items::kPart);
        Transform* lt = &row->transform();
        // The press itself is silent because a completed sale plays its own sound.
        UI_MyButton* b = menus::MakeButton("ButtonSell", lt, "", {-280, 0}, {300, 84}, 32, SoundType::None);
        b->onClick.AddListener([s, i] { s->ButtonSellPress(i); });
        s->m_buttonSell[(size_t)i] = b;
        s->m_textSell[(size_t)i] = menus::LabelOf(b);
        s->m_textSellDescription[(size_t)i] =
            menus::MakeText("TextSellDescription", lt, "", 28, {160, 0}, {540, 100}, TextAnchor::MiddleLeft);
    }
    UI_MyButton* cancel = menus::MakeButton("ButtonCancel", pt, "", {0, -330}, {280, 84}, 34, SoundType::ButtonCancelPress);
    cancel->onClick.AddListener([s] { s->ButtonCancelPress(); });
    s->m_textCancel = menus::LabelOf(cancel);
    return root;
}

void UI_SellMagicStoneUI::OpenUI() {
    // With no stones there is nothing to sell, so the window does not appear at all.
    if (Player::GetMagicStone() == 0) return;
    const bool existed = m_UI != nullptr;
    // A pop-up over the screen that asked for it: that one stays shown.
    if (UI_SellMagicStoneUI* ui = UI_Base::Open(m_UI, "SellMagicStoneUI", false); ui && existed) ui->StartStep();
}

void UI_SellMagicStoneUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_SellMagicStoneUI::StartStep() {
    // Cleared at each opening, so a result left by an earlier event is not taken for this one.
    GlobalCtrl::m_eventUIEndMode = 0;
    RefreshText();
}

void UI_SellMagicStoneUI::RefreshText() {
    const int n = Player::GetMagicStone();
    const std::string ns = std::to_string(n), score = std::to_string(n / 10);
    m_textStoneNum->SetText(GlobalCtrl::Lang3(("持有魔石 : " + ns).c_str(), ("持有魔石 : " + ns).c_str(),
                                              ("Owned Magic Stone : " + ns).c_str()));
    const char* labelsZh[kLotNum] = {"出售 100", "出售 1000", "出售 10000", "出售全部"};
    const char* labelsEn[kLotNum] = {"Sell 100", "Sell 1000", "Sell 10000", "Sell All"};
    for (int i = 0; i < kLotNum; ++i) {
        const auto k = (size_t)i;
        m_textSell[k]->SetText(GlobalCtrl::Lang3(labelsZh[i], labelsZh[i], labelsEn[i]));
        // One stone brings one unit of money, and ten bring one point, rounded down. Selling all
        // of 1234 promises $1234 and 123 points; a holding of 9 brings no points.
        const std::string money = std::to_string(LotSize(i)), points = std::to_string(LotSize(i) / 10);
        // The joined strings are temporaries; their c_str pointers stay valid until the whole
        // statement, SetText included, is done.
        m_textSellDescription[k]->SetText(GlobalCtrl::Lang3(("获得$" + money + "和" + points + "冒险分。").c_str(),
                                                            ("獲得$" + money + "和" + points + "冒險分。").c_str(),
                                                            ("Get $" + money + " and " + points + " adventure scores.").c_str()));
        // With 1500 stones the lots of 100 and 1000 can be pressed and 10000 cannot. Selling all
        // is left enabled whatever the count.
        m_buttonSell[k]->SetInteractable(i == 3 || n >= kFixedLots[i]);
    }
    m_textCancel->SetText(GlobalCtrl::Lang3("取消", "取消", "Cancel"));
}

void UI_SellMagicStoneUI::ButtonSellPress(int index) {
    // Read once and kept. For "all", asking LotSize again after the stones are removed would give
    // 0.
    const int lot = LotSize(index);
    if (lot > Player::GetMagicStone()) return;  // the lot's button is not pressable then
    // At the money ceiling the stones would go for nothing: the sale is refused instead.
    if (!items::CanTakeMoney(lot)) return;
    Player::AddMoney(lot);
    // The end mode becomes 1 only when AddAdventureScore returns true; a sale alone leaves it at
    // 0.
    if (Player::AddAdventureScore(lot / 10)) GlobalCtrl::m_eventUIEndMode = 1;
    Player::AddMagicStone(-lot);
    SoundManager::Play(SoundType::FinishExchange);
    // The window closes after one sale, so its texts are not redrawn here; the next OpenUI does
    // that.
    GlobalCtrl::HideUI(object());
}

void UI_SellMagicStoneUI::ButtonCancelPress() { GlobalCtrl::HideUI(object()); }

void UI_SellMagicStoneUI::Update() {
    if (menus::TakeEscape(this)) ButtonCancelPress();
}
