/*
 * Turns ingredients into one of the offered special items for a flat fee. A CookUI game event
 * passes its string list and two numbers to OpenUI, which keeps them in statics that the instance
 * methods read back. SelectAt resolves a picked entry to m_curSelItem and its needs, and the make
 * button leads through ButtonCookPress to ExecuteCook, with payment taken after a successful make.
 */
#include "game/screens/items/UI_CookUI.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameEvent.h"

std::vector<std::string> UI_CookUI::m_listFood;
int UI_CookUI::m_cookFee = 1;
int UI_CookUI::m_openType = 0;
UI_CookUI* UI_CookUI::m_UI = nullptr;

namespace {
const bool kFreshStatics = engine::Statics::Keep(UI_CookUI::m_listFood, UI_CookUI::m_cookFee, UI_CookUI::m_openType, UI_CookUI::m_UI);
std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }

// The flag's value is unimportant: its initialiser runs the lambda during static initialisation,
// which ties the names and the event type to this class.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_CookUI", [] { return std::make_unique<UI_CookUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/CookUI", &UI_CookUI::Create);
    GameEvent::SetScreenAction(GameEventType::CookUI, [](const GameEvent& e) {
        UI_CookUI::OpenUI(e.m_listStr, e.m_valueInt, e.m_valueInt2);
    });
    return true;
}();
}  // namespace

engine::Object* UI_CookUI::Create(engine::Transform* parent) {
    engine::Object* root = menus::MakeScreenRoot("CookUI", 20, parent);
    auto* s = root->AddComponent<UI_CookUI>();
    s->Build(root, false);
    return root;
}

void UI_CookUI::OpenUI(const std::vector<std::string>& listFood, int fee, int openType) {
    // Only special items can be cooked; the tables report any other id when they load.
    m_listFood.clear();
    for (const std::string& id : listFood) {
        if (GlobalCtrl::m_dicSpecialItem.count(id)) m_listFood.push_back(id);
        else engine::LogWarning("cooking screen: \"" + id + "\" is not a special item and is left out");
    }
    m_cookFee = fee;
    m_openType = openType;
    // Read before Open, which is handed m_UI and may change it. A screen that was already there
    // needs StartStep here to take up the new list, fee and type.
    const bool existed = m_UI != nullptr;
    if (UI_CookUI* ui = UI_Base::Open(m_UI, "CookUI", true); ui && existed) ui->StartStep();
}

void UI_CookUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_CookUI::RefreshStatic() {
    const bool cook = m_openType == 0;
    m_textTitle->SetText(cook ? L("烹饪", "烹飪", "Cook") : L("合成", "合成", "Synthesis"));
    m_textMake->SetText(cook ? L("烹饪", "烹飪", "Cook") : L("合成", "合成", "Synthesize"));
    m_textSubtitle[0]->SetText(cook ? L("烹饪费", "烹飪費", "Cook Fee") : L("合成费", "合成費", "Synthesis Fee"));
    m_textSubtitle[1]->SetText(cook ? L("食材", "食材", "Ingredients") : L("材料", "材料", "Ingredients"));
}

// The index must be a valid position in m_listFood. m_curSelItem borrows the definition from the
// item table, which keeps ownership.
CommonItem* UI_CookUI::SelectAt(int index, std::vector<RecipeNeed>& needs) {
    auto it = GlobalCtrl::m_dicSpecialItem.find(m_listFood[(size_t)index]);
    if (it == GlobalCtrl::m_dicSpecialItem.end() || !it->second) return nullptr;
    m_curSelItem = it->second.get();
    needs = recipe::ParseAll(m_curSelItem->m_listIngredient, false);
    return m_curSelItem;
}

void UI_CookUI::ButtonCookPress() {
    if (!m_selected || !m_curSelItem) {
        GlobalCtrl::ShowCenterTips(L("未选择物品", "未選擇物品", "Haven't selected one item."), 2, false);
        return;
    }
    // Having exactly the fee is enough: with a fee of 5, 5 coins pass and 4 are refused.
    if (Player::GetMoney() < m_cookFee) {
        GlobalCtrl::ShowCenterTips(L("钱不够", "錢不夠", "Don't have enough money."), 2, false);
        return;
    }
    // Making comes before paying, so a failed make costs no fee and plays no effect or sound.
    if (!ExecuteCook()) return;
    UIFXDisplayCtrl::Show(UIFXType::Cook, SelectedBoxPos());
    Player::AddMoney(-m_cookFee);
    SoundManager::Play(SoundType::Cook);
    RefreshSelectInfo();
    GlobalCtrl::m_eventUIEndMode = 1;
}

bool UI_CookUI::ExecuteCook() {
    if (!m_curSelItem) return false;
    return MakeProduct(m_curSelItem->m_id, m_curSelItem->GetName());
}
