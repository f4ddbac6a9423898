/*
 * Supplies the stone-specific part of the crafting screen: what is offered, what a stone needs,
 * its price and the synthesis itself. Offered and SelectAt use the same positions in m_listStone,
 * and SelectAt leaves the chosen stone in m_curSelItem for the cost line and the button to read.
 * ButtonSynthesizePress checks money and magic stones, lets ExecuteSynthesis exchange ingredients
 * for the product, and charges only when that reports success.
 */
#include "game/screens/upgrade/UI_SynthesisStoneUI.h"

#include "engine/core/Statics.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameEvent.h"

UI_SynthesisStoneUI* UI_SynthesisStoneUI::m_UI = nullptr;
// A reference to the material table's own list, not a copy, so stones added when the table is
// built appear here too.
std::vector<std::shared_ptr<EnhanceMaterial>>& UI_SynthesisStoneUI::m_listStone = EnhanceMaterial::m_listStone;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_SynthesisStoneUI::m_UI);
std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }
void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_SynthesisStoneUI", [] { return std::make_unique<UI_SynthesisStoneUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/SynthesisStoneUI", &UI_SynthesisStoneUI::Create);
    // The event's values are ignored, since the fee is fixed and the magic stone cost follows from
    // the product.
    GameEvent::SetCommonAction(12, [](const GameEvent&) { UI_SynthesisStoneUI::OpenUI(); });
    return true;
}();
}  // namespace

engine::Object* UI_SynthesisStoneUI::Create(engine::Transform* parent) {
    engine::Object* root = menus::MakeScreenRoot("SynthesisStoneUI", 20, parent);
    auto* s = root->AddComponent<UI_SynthesisStoneUI>();
    s->Build(root, true);
    return root;
}

void UI_SynthesisStoneUI::OpenUI() {
    const bool existed = m_UI != nullptr;
    if (UI_SynthesisStoneUI* ui = UI_Base::Open(m_UI, "SynthesisStoneUI", true); ui && existed) ui->StartStep();
}

void UI_SynthesisStoneUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

// Compares enum values, so the rarities must stay declared in rising order around A.
int UI_SynthesisStoneUI::StoneCost(ItemRare rare) { return (int)rare < (int)ItemRare::A ? 10 : 50; }

const std::vector<std::string>& UI_SynthesisStoneUI::Offered() const {
    m_ids.clear();
    // A null entry becomes an empty id instead of being skipped, which keeps each position equal
    // to the index SelectAt expects. The returned list is rebuilt by the next call.
    for (const auto& m : m_listStone) m_ids.push_back(m ? m->m_id : "");
    return m_ids;
}

CommonItem* UI_SynthesisStoneUI::SelectAt(int index, std::vector<RecipeNeed>& needs) {
    // A bad index or null entry returns before anything is written, leaving the previous selection
    // and needs as they were.
    if (index < 0 || index >= (int)m_listStone.size() || !m_listStone[(size_t)index]) return nullptr;
    m_curSelItem = m_listStone[(size_t)index].get();
    needs = {RecipeNeed{m_curSelItem->m_baseID, m_curSelItem->m_baseNum}};
    return m_curSelItem;
}

void UI_SynthesisStoneUI::RefreshStatic() {
    m_textTitle->SetText(L("合成", "合成", "Synthesis"));
    m_textMake->SetText(L("合成", "合成", "Synthesize"));
    m_textSubtitle[0]->SetText(L("合成费", "合成費", "Synthesis Fee"));
    m_textSubtitle[1]->SetText(L("材料", "材料", "Ingredients"));
}

std::string UI_SynthesisStoneUI::FeeText(bool selected) const { return selected ? "$" + std::to_string(kFee) : "-"; }

void UI_SynthesisStoneUI::ExtraLines(int next) {
    // Writes nothing when the ingredient lines are used up or no stone is chosen. For a product of
    // rarity A the line reads x50 and turns red at 49 held.
    if (next >= kLineNum || !m_curSelItem) return;
    const int cost = StoneCost(m_curSelItem->m_rare);
    engine::Text* line = m_textIngredients[(size_t)next];
    line->SetText(L("魔石 x", "魔石 x", "Magic Stone x") + std::to_string(cost));
    line->color = Player::GetMagicStone() >= cost ? kHave : kShort;
}

void UI_SynthesisStoneUI::ButtonSynthesizePress() {
    if (!m_selected || !m_curSelItem) {
        Tip(L("未选择物品", "未選擇物品", "Haven't selected one item."));
        return;
    }
    // Both prices are tested before ExecuteSynthesis, because that call takes the base stones.
    // With 120 money and 10 magic stones, a product below rarity A leaves 20 and 0.
    const int cost = StoneCost(m_curSelItem->m_rare);
    if (Player::GetMoney() < kFee) {
        Tip(L("钱不够", "錢不夠", "Don't have enough money."));
        return;
    }
    if (Player::GetMagicStone() < cost) {
        Tip(L("魔石不够", "魔石不夠", "Don't have enough magic stone."));
        return;
    }
    // The charges come after this call, so a refused synthesis costs neither money nor magic
    // stones.
    if (!ExecuteSynthesis()) return;
    UIFXDisplayCtrl::Show(UIFXType::Forge, SelectedBoxPos());
    Player::AddMoney(-kFee);
    Player::AddMagicStone(-cost);
    SoundManager::Play(SoundType::Forge);
    // Redrawn after the charges so that the panel reflects what is left.
    RefreshSelectInfo();
    GlobalCtrl::m_eventUIEndMode = 1;
}

bool UI_SynthesisStoneUI::ExecuteSynthesis() {
    // FirstShort gives the index of a need that is not covered, so 0 already means a shortage. It
    // judges by m_tmpDicItemNum, which must therefore match the bag when this is called.
    if (!m_curSelItem || recipe::FirstShort(m_needs, m_tmpDicItemNum) >= 0) {
        Tip(L("缺少材料", "缺少材料", "Lack of ingredients."));
        return false;
    }
    // The base stones leave first, so the product always finds a slot.
    recipe::Consume(m_needs);
    if (Player::AddItemToBag(m_curSelItem->m_id, false) < 0) return false;
    Tip(L("获得<", "獲得<", "Get <") + m_curSelItem->GetName() + ">");
    return true;
}
