/*
 * Builds and runs the chooser that offers five enchantments. OpenUI stores the kind of piece and
 * the magic stone price in statics and shows the screen; RefreshText then combines these with what
 * the hero holds to fill the labels and enable the options. Pressing an option records its index,
 * raises m_isFinish and hides the screen, so the answer stays readable in the statics afterwards.
 * Cancelling hides it with the flag still false. The price has to be stored before the screen
 * opens, because both the colours and the buttons are worked out from it.
 */
#include "game/screens/upgrade/UI_SelectEnchantUI.h"

#include "engine/core/Statics.h"
#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"

using engine::Object;
using engine::TextAnchor;
using engine::Transform;

UI_SelectEnchantUI* UI_SelectEnchantUI::m_UI = nullptr;
int UI_SelectEnchantUI::m_type = 0;
int UI_SelectEnchantUI::m_needMagicStone = 0;
bool UI_SelectEnchantUI::m_isFinish = false;
int UI_SelectEnchantUI::m_enchantIndex = 0;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics =
    engine::Statics::Keep(UI_SelectEnchantUI::m_UI, UI_SelectEnchantUI::m_type, UI_SelectEnchantUI::m_needMagicStone,
                          UI_SelectEnchantUI::m_isFinish, UI_SelectEnchantUI::m_enchantIndex);
std::string L(const std::string& zh, const std::string& tc, const std::string& en) {
    return GlobalCtrl::Lang3(zh.c_str(), tc.c_str(), en.c_str());
}
const engine::Color kHave{1, 1, 1, 1}, kShort{1, 0, 0, 1};

// Runs during static initialisation, so the screen is known to the templates without a call from
// elsewhere; the returned true only gives the constant a value.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_SelectEnchantUI", [] { return std::make_unique<UI_SelectEnchantUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/SelectEnchantUI", &UI_SelectEnchantUI::Create);
    return true;
}();
}  // namespace

Object* UI_SelectEnchantUI::Create(Transform* parent) {
    Object* root = menus::MakeScreenRoot("SelectEnchantUI", 30, parent);
    auto* s = root->AddComponent<UI_SelectEnchantUI>();
    Transform* rt = &root->transform();
    // The dim layer takes every press that misses the chooser.
    menus::MakeDim(rt, 0.5f);
    Transform* pt = &menus::MakePanel("Panel", rt, {0, 0}, {900, 860})->transform();
    menus::MakeText("TextTitle", pt, "", 40, {0, 375}, {600, 56}, TextAnchor::MiddleCenter, menus::kGold);
    s->m_textStoneNum[0] = menus::MakeText("TextStoneNum", pt, "", 30, {-200, 300}, {400, 44});
    s->m_textStoneNum[1] = menus::MakeText("TextMagicStoneNum", pt, "", 30, {200, 300}, {400, 44});
    // Rows step down by 100 from y 195 to y -205; at 84 high they leave a gap of 16 between
    // buttons.
    for (int i = 0; i < 5; ++i) {
        UI_MyButton* b = menus::MakeButton("ButtonEnchant" + std::to_string(i), pt, "", {0, 195.0f - 100.0f * i}, {780, 84}, 26);
        // The index is captured by value, so each button keeps its own row number after the loop
        // has moved on.
        b->onClick.AddListener([s, i] { s->ButtonEnchantPress(i); });
        s->m_buttonEnchant[(size_t)i] = b;
        s->m_textEnchant[(size_t)i] = menus::LabelOf(b);
    }
    s->m_textTips = menus::MakeText("TextTips", pt, "", 24, {0, -305}, {820, 40}, TextAnchor::MiddleCenter, menus::kMuted);
    UI_MyButton* cancel = menus::MakeButton("ButtonCancel", pt, "", {0, -375}, {260, 72}, 30, SoundType::ButtonCancelPress);
    cancel->onClick.AddListener([s] { s->ButtonCancelPress(); });
    s->m_textCancel = menus::LabelOf(cancel);
    return root;
}

void UI_SelectEnchantUI::OpenUI(int type, int magicStoneNum) {
    m_type = type;
    m_needMagicStone = magicStoneNum;
    m_isFinish = false;
    // Read before Open is handed m_UI. A new screen gets its texts from Start, but one that
    // already exists needs the refresh here to show the new type and price.
    const bool existed = m_UI != nullptr;
    if (UI_SelectEnchantUI* ui = UI_Base::Open(m_UI, "SelectEnchantUI", false); ui && existed) ui->RefreshText();
}

void UI_SelectEnchantUI::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying another one leaves the live
    // screen reachable.
    if (m_UI == this) m_UI = nullptr;
}

int UI_SelectEnchantUI::StoneSlots() {
    int n = 0;
    // Empty slots and ids missing from the special-item table are passed over. One slot with seven
    // enchanted stones adds 1, two such slots add 2.
    for (BagItem* stack : Player::m_bagSpecialItem) {
        if (!stack) continue;
        auto it = GlobalCtrl::m_dicSpecialItem.find(stack->m_id);
        if (it != GlobalCtrl::m_dicSpecialItem.end() && it->second && it->second->m_type == SpecialItemType::EnchantedStone) ++n;
    }
    return n;
}

// Also drops an earlier choice, so reopening never starts with m_isFinish raised. With a price of
// 30 and 12 held the second line reads 30/12 in red.
void UI_SelectEnchantUI::RefreshText() {
    m_isFinish = false;
    const int n = StoneSlots();
    const int held = Player::GetMagicStone();
    m_textStoneNum[0]->color = n > 0 ? kHave : kShort;
    m_textStoneNum[1]->color = held >= m_needMagicStone ? kHave : kShort;
    const std::string need = std::to_string(m_needMagicStone) + "/" + std::to_string(held);
    m_textStoneNum[0]->SetText(L("附魔水晶 : 1/", "附魔水晶 : 1/", "Enchanted Stone : 1/") + std::to_string(n));
    m_textStoneNum[1]->SetText(L("魔石 : ", "魔石 : ", "Magic Stone : ") + need);
    m_textTips->SetText(L("提示: 稀有度越高，需要越多的魔石。", "提示: 稀有度越高，需要越多的魔石。",
                          "Tips : The higher the rarity, the more magic stone you need."));
    m_textCancel->SetText(L("取消", "取消", "Cancel"));
    // The position in these lists is what m_enchantIndex reports, so reordering them changes the
    // meaning of a choice: index 2 is WeaponCritical for a weapon but ArmorEvade for armour.
    const EquipMagic weapon[5] = {EquipMagic::Durability, EquipMagic::Enhance, EquipMagic::WeaponCritical,
                                  EquipMagic::WeaponRot, EquipMagic::WeaponDamage};
    const EquipMagic armour[5] = {EquipMagic::Durability, EquipMagic::Enhance, EquipMagic::ArmorEvade,
                                  EquipMagic::ArmorThorns, EquipMagic::ArmorFellow};
    // All options share one price, so they are enabled or greyed together; lacking either kind of
    // stone greys the five.
    const bool can = n > 0 && held >= m_needMagicStone;
    for (size_t i = 0; i < 5; ++i) {
        m_textEnchant[i]->SetText(GlobalCtrl::GetEnchantStr(m_type == 1 ? armour[i] : weapon[i]));
        m_buttonEnchant[i]->SetInteractable(can);
    }
    // The title has no field of its own and is found by the name Create gave it, beside the tips
    // text. Renaming it there would leave it blank.
    if (auto* title = m_textTips->transform().parent()->Find("TextTitle"))
        if (auto* t = title->object()->GetComponent<engine::Text>()) t->SetText(L("附魔", "附魔", "Enchant"));
}

void UI_SelectEnchantUI::ButtonEnchantPress(int index) {
    if (index < 0 || index > 4 || !IsCurrentUI()) return;
    // Index and flag are set before hiding, so whatever reacts to the screen going away already
    // sees the complete choice.
    m_enchantIndex = index;
    m_isFinish = true;
    GlobalCtrl::HideUI(object());
}

void UI_SelectEnchantUI::ButtonCancelPress() { GlobalCtrl::HideUI(object()); }

void UI_SelectEnchantUI::Update() {
    // While another screen is in front, Escape is not asked for here and stays available to that
    // one.
    if (!IsCurrentUI()) return;
    if (menus::TakeEscape(this)) ButtonCancelPress();
}
