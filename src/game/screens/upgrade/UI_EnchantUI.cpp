/*
 * Lets the player pick a weapon or armour piece, asks a second screen which property to give it,
 * then pays and writes that property into the piece. Presses on tabs and slots set m_curSelItem
 * with its tag and index, and RefreshSelectInfo draws the panel and the marks from those three.
 * Enchant copies them into the m_enchant fields and opens the chooser, which answers through its
 * static m_isFinish and m_enchantIndex. Update polls that answer and hands it to ApplyEnchant,
 * where the stones are spent and the piece is changed.
 */
#include "game/screens/upgrade/UI_EnchantUI.h"

#include "engine/core/Statics.h"
#include "game/content/Equipment.h"
#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/upgrade/UI_SelectEnchantUI.h"
#include "game/story/GameEvent.h"

using engine::Image;
using engine::Object;
using engine::TextAnchor;
using engine::Transform;
namespace ui = engine::ui;

UI_EnchantUI* UI_EnchantUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_EnchantUI::m_UI);
std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }
void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

// Runs during static initialisation; the returned true only gives the constant a value. The
// template name must match the one OpenUI passes to Open.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_EnchantUI", [] { return std::make_unique<UI_EnchantUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/EnchantUI", &UI_EnchantUI::Create);
    GameEvent::SetCommonAction(6, [](const GameEvent&) { UI_EnchantUI::OpenUI(); });
    return true;
}();

// A stack carries only an id, so its type comes from the special item dictionary. An empty slot,
// an unknown id and a null entry all count as no stone.
bool IsEnchantedStone(const BagItem* stack) {
    if (!stack) return false;
    auto it = GlobalCtrl::m_dicSpecialItem.find(stack->m_id);
    return it != GlobalCtrl::m_dicSpecialItem.end() && it->second && it->second->m_type == SpecialItemType::EnchantedStone;
}

// A piece without its m_equip data counts as no weapon here and as rarity D in RareOf, so it would
// get the armour options at the lowest cost.
bool IsWeapon(const EquipmentObject& eo) { return eo.m_equip && eo.m_equip->m_type == EquipType::Weapon; }
ItemRare RareOf(const EquipmentObject& eo) { return eo.m_equip ? eo.m_equip->m_rare : ItemRare::D; }
}  // namespace

// Builds and wires the widgets but leaves the texts blank; RefreshStatic fills them when StartStep
// runs, so the language is read at opening.
Object* UI_EnchantUI::Create(Transform* parent) {
    Object* root = menus::MakeScreenRoot("EnchantUI", 20, parent);
    auto* s = root->AddComponent<UI_EnchantUI>();
    items::Frame frame = items::MakeFrame(root, [s] { s->ButtonClosePress(); });
    Transform* pt = frame.panel;
    s->m_textTitle = frame.title;
    s->m_npc = items::MakeNpcPart(pt);
    Transform* nt = s->m_npc.name->transform().parent();
    s->m_textStoneNum = menus::MakeText("TextStoneNum", nt, "", 28, {0, -345}, {330, 40});
    s->m_textMagicStoneNum = menus::MakeText("TextMagicStoneNum", nt, "", 28, {0, -395}, {330, 40});
    // The weapon and armour bags, and the worn row under them.
    items::Picker pick = items::MakePicker(pt, kPageNum, [s](int k) { s->ButtonPagePress(k); },
                                           [s](int k) { s->ButtonItemPress(k); }, [s](int k) { s->ButtonWearingBoxPress(k); });
    s->m_tabs = pick.tabs;
    s->m_textPage = items::First<kPageNum>(pick.tabs.labels);
    s->m_imagePage = items::First<kPageNum>(pick.tabs.highlights);
    s->m_imageSelTag = pick.selTags;
    s->m_buttonBox = pick.bag;
    s->m_buttonWearing = pick.worn;
    s->m_pressWearing = pick.wornPress;
    // The selected piece and Enchant.
    Image* info = ui::CreateImage("PartInfo", pt, {495, -30}, {820, 900}, items::kPart);
    Transform* it = &info->transform();
    s->m_info = items::MakeInfoPanel(it, {0, 50}, {800, 800});
    s->m_buttonEnchant = menus::MakeButton("ButtonEnchant", it, "", {0, -370}, {300, 84}, 34);
    s->m_buttonEnchant->onClick.AddListener([s] { s->ButtonEnchantPress(); });
    s->m_textEnchant = menus::LabelOf(s->m_buttonEnchant);
    return root;
}

// A new screen gets StartStep from Start, so only one that already existed is reset here. The
// existed flag has to be read before Open, which receives m_UI itself.
void UI_EnchantUI::OpenUI() {
    const bool existed = m_UI != nullptr;
    if (UI_EnchantUI* ui = UI_Base::Open(m_UI, "EnchantUI", true); ui && existed) ui->StartStep();
}

void UI_EnchantUI::OnDestroy() {
    // The comparison keeps an instance that is going away from clearing the pointer to another
    // one.
    if (m_UI == this) m_UI = nullptr;
}

// Relies on the numeric order of ItemRare, starting at 0 for D: a rarity of value 2 costs 2 * 100
// + 100 = 300.
int UI_EnchantUI::StoneCost(ItemRare rare) { return (int)rare * 100 + 100; }

// The first two options are the same for both kinds and the other three differ: option 2 is
// WeaponCritical on a weapon and ArmorEvade on armour. The table order is what gives the chooser's
// index its meaning.
EquipMagic UI_EnchantUI::OptionMagic(bool weapon, int index) {
    static const EquipMagic kWeapon[5] = {EquipMagic::Durability, EquipMagic::Enhance, EquipMagic::WeaponCritical,
                                          EquipMagic::WeaponRot, EquipMagic::WeaponDamage};
    static const EquipMagic kArmour[5] = {EquipMagic::Durability, EquipMagic::Enhance, EquipMagic::ArmorEvade,
                                          EquipMagic::ArmorThorns, EquipMagic::ArmorFellow};
    if (index < 0 || index > 4) return EquipMagic::None;
    return weapon ? kWeapon[index] : kArmour[index];
}

int UI_EnchantUI::StoneNum() {
    int n = 0;
    // Adds up units, not stacks: stacks of 3 and 5 give 8. Null slots are dropped by
    // IsEnchantedStone.
    for (BagItem* stack : Player::m_bagSpecialItem)
        if (IsEnchantedStone(stack)) n += stack->GetNum();
    return n;
}

void UI_EnchantUI::StartStep() {
    GlobalCtrl::m_eventUIEndMode = 0;
    // An answer left over from an earlier opening would otherwise be picked up by Update.
    UI_SelectEnchantUI::m_isFinish = false;
    m_enchantItem = nullptr;
    // With -1 the closing ButtonPagePress(0) passes its same-page check. If page 0 were kept, that
    // call would return early and the bag would not be redrawn.
    m_curPage = -1;
    m_curSelItem = nullptr;
    m_curSelTag = m_curSelIndex = -1;
    RefreshStatic();
    RefreshSelectInfo();
    ButtonPagePress(0);
}

void UI_EnchantUI::RefreshStatic() {
    m_textTitle->SetText(L("附魔", "附魔", "Enchant"));
    m_textEnchant->SetText(L("附魔", "附魔", "Enchant"));
    m_textPage[0]->SetText(items::PageLabel(0));
    m_textPage[1]->SetText(items::PageLabel(1));
    items::ShowNpc(m_npc);
    // Only the worn weapon and armour take presses; shoes and rings are shown.
    for (int i = 0; i < 5; ++i) {
        EquipmentObject* eo = Player::m_wearingEquip[(size_t)i];
        items::ShowIcon(m_buttonWearing[(size_t)i], eo ? eo->GetSpritePath() : "");
        m_pressWearing[(size_t)i]->SetInteractable(i <= 1);
    }
    RefreshStoneNum();
}

void UI_EnchantUI::RefreshStoneNum() {
    const std::string n = std::to_string(StoneNum()), stones = GlobalCtrl::GetNumStr(Player::GetMagicStone());
    m_textStoneNum->SetText(L("附魔水晶 : ", "附魔水晶 : ", "Enchanted Stone : ") + n);
    m_textMagicStoneNum->SetText(L("魔石 : ", "魔石 : ", "Magic Stone : ") + stones);
    m_npc.money->SetText("$ " + GlobalCtrl::GetNumStr(Player::GetMoney()));
}

void UI_EnchantUI::ButtonPagePress(int index) {
    if (index == m_curPage || index < 0 || index > 1) return;
    m_curPage = index;
    RefreshPage();
}

void UI_EnchantUI::RefreshPage() {
    // The selected index belongs to the page being left; kept, it would mark the same position in
    // the other bag.
    m_curSelItem = nullptr;
    items::ShowTab(m_tabs, m_curPage);
    RefreshBag();
    RefreshSelectInfo();
}

void UI_EnchantUI::RefreshBag() {
    // Page 1 is armour and any other value weapons, the same rule ButtonItemPress uses, so the
    // icon shown and the piece picked come from the same bag.
    items::Shelf shelf(items::Bags::OfPlayer(), m_curPage == 1 ? 1 : 0);
    for (int i = 0; i < items::kSlotNum; ++i) items::ShowIcon(m_buttonBox[(size_t)i], shelf.Sprite(i));
}

void UI_EnchantUI::ButtonItemPress(int index) {
    if (index < 0 || index >= items::kSlotNum) return;
    auto& bag = m_curPage == 1 ? Player::m_bagArmor : Player::m_bagWeapon;
    // An empty slot gives null here, which clears the panel and hides Enchant.
    m_curSelItem = bag[(size_t)index];
    m_curSelTag = 0;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

void UI_EnchantUI::ButtonWearingBoxPress(int index) {
    // Unlike an empty bag slot, an empty worn slot is ignored and the earlier selection stays.
    if (index < 0 || index > 1 || !Player::m_wearingEquip[(size_t)index]) return;
    m_curSelItem = Player::m_wearingEquip[(size_t)index];
    m_curSelTag = 1;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

void UI_EnchantUI::RefreshSelectInfo() {
    // Tag -1 takes the old mark away first, so nothing stays marked when no piece is selected.
    items::MarkSelection(m_imageSelTag, -1, nullptr);
    items::ShowInfo(m_info, m_curSelItem,
                    L("点击图标查看物品信息", "點擊圖標查看物品信息", "Click the icons to display the information."));
    m_buttonEnchant->object()->SetActive(m_curSelItem != nullptr);
    // Also protects the array access below, because the index is still -1 after StartStep.
    if (!m_curSelItem) return;
    items::MarkSelection(m_imageSelTag, m_curSelTag,
                         m_curSelTag == 0 ? m_buttonBox[(size_t)m_curSelIndex] : m_buttonWearing[(size_t)m_curSelIndex]);
}

void UI_EnchantUI::ButtonEnchantPress() {
    if (!m_curSelItem || !IsCurrentUI()) return;
    // Refused before the chooser opens; ApplyEnchant tests the same condition again when the
    // answer arrives.
    if (m_curSelItem->m_magic != EquipMagic::None) {
        Tip(L("装备已经附魔，无法重复附魔", "裝備已經附魔，無法重復附魔", "The Equipment is enchanted. Can not enchant again."));
        return;
    }
    // The chooser enchants this piece, whatever is selected by the time it answers.
    m_enchantItem = m_curSelItem;
    m_enchantTag = m_curSelTag;
    m_enchantIndex = m_curSelIndex;
    // The chooser gets 0 for a weapon and 1 for anything else, with the cost already worked out,
    // such as 100 for a D piece.
    UI_SelectEnchantUI::OpenUI(IsWeapon(*m_enchantItem) ? 0 : 1, StoneCost(RareOf(*m_enchantItem)));
}

void UI_EnchantUI::ApplyEnchant(int option) {
    EquipmentObject* eo = m_enchantItem;
    // Taken and cleared at once, so one press of Enchant can be answered only once, even when a
    // check below turns the answer away.
    m_enchantItem = nullptr;
    if (!eo || eo->IsInPool() || eo->m_magic != EquipMagic::None) return;
    const int cost = StoneCost(RareOf(*eo));
    // The chooser offered its options only with a stone and the magic stones in hand.
    BagItem** stone = nullptr;
    // Walks the bag by reference to the pointers, because a used-up stack has to be nulled in its
    // own slot. The first matching stack pays.
    for (BagItem*& stack : Player::m_bagSpecialItem)
        if (IsEnchantedStone(stack)) {
            stone = &stack;
            break;
        }
    // Both payments are checked before either is taken, so a refusal leaves stones and magic
    // stones as they were.
    if (!stone || Player::GetMagicStone() < cost) return;
    (*stone)->AddNum(-1);
    // A stack of 1 drops to 0 and is recycled; its slot must then be null, or the bag would still
    // point at the recycled object.
    if ((*stone)->GetNum() < 1) {
        (*stone)->Recycle();
        *stone = nullptr;
    }
    Player::AddMagicStone(-cost);
    eo->m_magic = OptionMagic(IsWeapon(*eo), option);
    SoundManager::Play(SoundType::LevelUp);
    // The effect plays on the slot remembered at the press, not on the current selection. Without
    // a valid place the enchantment still counts and just shows no effect.
    const bool worn = m_enchantTag == 1 && m_enchantIndex >= 0 && m_enchantIndex < 5;
    const bool inBag = m_enchantTag == 0 && m_enchantIndex >= 0 && m_enchantIndex < items::kSlotNum;
    if (worn || inBag)
        UIFXDisplayCtrl::Show(UIFXType::Enhance, items::ScreenAt(worn ? m_buttonWearing[(size_t)m_enchantIndex]
                                                                      : m_buttonBox[(size_t)m_enchantIndex]));
    Tip(L("完成附魔", "完成附魔", "Enchantment finish."));
    RefreshSelectInfo();
    RefreshStoneNum();
    // StartStep put this at 0, so it tells an opening in which a piece was enchanted from one
    // closed without result.
    GlobalCtrl::m_eventUIEndMode = 1;
}

void UI_EnchantUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_EnchantUI::Update() {
    // While another screen is on top, neither Escape nor the answer is handled here; the answer
    // waits in the chooser's statics.
    if (!IsCurrentUI()) return;
    if (menus::TakeEscape(this)) {
        ButtonClosePress();
        return;
    }
    if (UI_SelectEnchantUI::m_isFinish) {
        // Lowered before applying, so the next frame does not handle the same answer again.
        UI_SelectEnchantUI::m_isFinish = false;
        ApplyEnchant(UI_SelectEnchantUI::m_enchantIndex);
    }
}
