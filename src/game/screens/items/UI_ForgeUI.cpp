/*
 * Makes a chosen piece of equipment from materials, charging money and magic stones. A ForgeUI
 * game event gives OpenUI the offered ids, which stay in a static list that SelectAt indexes.
 * SelectAt sets m_curSelItem, and FeeText, ButtonForgePress and ExecuteForge all work from it.
 * ButtonForgePress checks both costs first, lets ExecuteForge make the piece and takes payment
 * once that has succeeded.
 */
#include "game/screens/items/UI_ForgeUI.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/content/Equipment.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameEvent.h"
#include "game/story/GameTitle.h"

std::vector<std::string> UI_ForgeUI::m_listForge;
UI_ForgeUI* UI_ForgeUI::m_UI = nullptr;

namespace {
const bool kFreshStatics = engine::Statics::Keep(UI_ForgeUI::m_listForge, UI_ForgeUI::m_UI);
std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }
void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_ForgeUI", [] { return std::make_unique<UI_ForgeUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/ForgeUI", &UI_ForgeUI::Create);
    GameEvent::SetScreenAction(GameEventType::ForgeUI, [](const GameEvent& e) { UI_ForgeUI::OpenUI(e.m_listStr); });
    return true;
}();
}  // namespace

engine::Object* UI_ForgeUI::Create(engine::Transform* parent) {
    engine::Object* root = menus::MakeScreenRoot("ForgeUI", 20, parent);
    auto* s = root->AddComponent<UI_ForgeUI>();
    s->Build(root, true);
    return root;
}

void UI_ForgeUI::OpenUI(const std::vector<std::string>& listForge) {
    // Only equipment can be forged; the tables report any other id when they load.
    m_listForge.clear();
    for (const std::string& id : listForge) {
        if (GlobalCtrl::m_dicEquipment.count(id)) m_listForge.push_back(id);
        else engine::LogWarning("forge screen: \"" + id + "\" is not equipment and is left out");
    }
    // Noted before Open gets m_UI, to tell a reused screen from a new one. The reused one must be
    // restarted here to show the new list.
    const bool existed = m_UI != nullptr;
    if (UI_ForgeUI* ui = UI_Base::Open(m_UI, "ForgeUI", true); ui && existed) ui->StartStep();
}

void UI_ForgeUI::OnDestroy() {
    // The test keeps an older instance, destroyed late, from clearing the pointer to a newer one.
    if (m_UI == this) m_UI = nullptr;
}

void UI_ForgeUI::RefreshStatic() {
    m_textTitle->SetText(L("锻造", "鍛造", "Forge"));
    m_textMake->SetText(L("锻造", "鍛造", "Forge"));
    m_textSubtitle[0]->SetText(L("锻造费", "鍛造費", "Forge Fee"));
    m_textSubtitle[1]->SetText(L("材料", "材料", "Ingredients"));
}

// The index must be a valid position in m_listForge. The equipment table goes on owning the piece
// that m_curSelItem points to.
CommonItem* UI_ForgeUI::SelectAt(int index, std::vector<RecipeNeed>& needs) {
    auto it = GlobalCtrl::m_dicEquipment.find(m_listForge[(size_t)index]);
    if (it == GlobalCtrl::m_dicEquipment.end() || !it->second) return nullptr;
    m_curSelItem = it->second.get();
    needs = recipe::ParseAll(m_curSelItem->m_listMaterial, true);
    // Nine materials at most: the last line is the magic stones.
    if (needs.size() > (size_t)kLineNum - 1) needs.resize((size_t)kLineNum - 1);
    return m_curSelItem;
}

std::string UI_ForgeUI::FeeText(bool selected) const {
    return selected && m_curSelItem ? "$" + std::to_string(m_curSelItem->GetForgeFee()) : "-";
}

// `next` is the line after the listed materials. With nine materials it is 9, the last of the ten
// lines, which is why SelectAt caps the list.
void UI_ForgeUI::ExtraLines(int next) {
    if (next >= kLineNum) return;
    engine::Text* line = m_textIngredients[(size_t)next];
    // The 200 is written out in each language, so a change to kStoneCost needs these strings
    // changed too.
    line->SetText(L("魔石 x200", "魔石 x200", "Magic Stone x200"));
    line->color = Player::GetMagicStone() >= kStoneCost ? kHave : kShort;
}

void UI_ForgeUI::ButtonForgePress() {
    if (!m_selected || !m_curSelItem) {
        Tip(L("未选择物品", "未選擇物品", "Haven't selected one item."));
        return;
    }
    // Held in a local so that the sum checked here is the very sum taken after the forging.
    const int fee = m_curSelItem->GetForgeFee();
    if (Player::GetMoney() < fee) {
        Tip(L("钱不够", "錢不夠", "Don't have enough money."));
        return;
    }
    if (Player::GetMagicStone() < kStoneCost) {
        Tip(L("魔石不够", "魔石不夠", "Don't have enough magic stone."));
        return;
    }
    // Both costs are still untouched at this point, so a failed forging returns with money and
    // stones as they were.
    if (!ExecuteForge()) return;
    UIFXDisplayCtrl::Show(UIFXType::Forge, SelectedBoxPos());
    Player::AddMoney(-fee);
    Player::AddMagicStone(-kStoneCost);
    SoundManager::Play(SoundType::Forge);
    RefreshSelectInfo();
    GlobalCtrl::m_eventUIEndMode = 1;
}

bool UI_ForgeUI::ExecuteForge() {
    if (!m_curSelItem) return false;
    // Putting the piece in its bag records a rarity-S piece for the buy-back list.
    if (!MakeProduct(m_curSelItem->m_id, m_curSelItem->GetName())) return false;
    // Counted after the piece is made and before the title check, so that the check runs with this
    // forging included and failed attempts leave the count alone.
    ++Player::m_forgeTime;
    GameTitle::CheckForgeMaster();
    return true;
}
