/*
 * Shows a screen that restores a weapon or armour for money, and carries out the repair. OpenUI
 * stores the rarity cap, then StartStep resets the selection, fills the fixed texts and the worn
 * row, and shows the weapon page. A press on a bag or worn slot records the piece as item, tag and
 * index. RefreshSelectInfo turns that into the info panel, the fee and the repair button, and
 * ButtonRepairPress charges the fee it left behind. The cap is static and has to be set before the
 * slots are drawn, since Repairable tests both slots and presses against it.
 */
#include "game/screens/items/UI_RepairUI.h"

#include "engine/core/Statics.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Equipment.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameEvent.h"

using engine::Image;
using engine::Object;
using engine::TextAnchor;
using engine::Transform;
namespace ui = engine::ui;

ItemRare UI_RepairUI::m_maxRare = ItemRare::D;
UI_RepairUI* UI_RepairUI::m_UI = nullptr;

namespace {
const bool kFreshStatics = engine::Statics::Keep(UI_RepairUI::m_maxRare, UI_RepairUI::m_UI);
std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }
void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

// Runs during static initialisation, so the prefab and the story action are known without a call
// from elsewhere. The event's integer value is the rarity cap.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_RepairUI", [] { return std::make_unique<UI_RepairUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/RepairUI", &UI_RepairUI::Create);
    GameEvent::SetScreenAction(GameEventType::RepairUI, [](const GameEvent& e) { UI_RepairUI::OpenUI(e.m_valueInt); });
    return true;
}();
}  // namespace

Object* UI_RepairUI::Create(Transform* parent) {
    Object* root = menus::MakeScreenRoot("RepairUI", 20, parent);
    auto* s = root->AddComponent<UI_RepairUI>();
    items::Frame frame = items::MakeFrame(root, [s] { s->ButtonClosePress(); });
    Transform* pt = frame.panel;
    s->m_textTitle = frame.title;
    // The NPC and the hero's purse.
    s->m_npc = items::MakeNpcPart(pt);
    s->m_imageNPCCG = s->m_npc.portrait;
    s->m_textNPCName = s->m_npc.name;
    s->m_textMoney = s->m_npc.money;
    // The bag page with its tabs, and the worn row under it.
    items::Picker pick = items::MakePicker(pt, 2, [s](int k) { s->ButtonPagePress(k); },
                                           [s](int k) { s->ButtonItemPress(k); }, [s](int k) { s->ButtonWearingBoxPress(k); });
    s->m_tabs = pick.tabs;
    s->m_textPage = items::First<2>(pick.tabs.labels);
    s->m_imagePage = items::First<2>(pick.tabs.highlights);
    s->m_imageSelTag = pick.selTags;
    s->m_buttonBox = pick.bag;
    s->m_pressBox = pick.bagPress;
    s->m_buttonWearing = pick.worn;
    s->m_pressWearing = pick.wornPress;
    Image* info = ui::CreateImage("PartInfo", pt, {285, -30}, {400, 900}, items::kPart);
    s->m_info = items::MakeInfoPanel(&info->transform(), {0, 0}, {390, 900});
    Image* fee = ui::CreateImage("PartFee", pt, {700, -30}, {400, 900}, items::kPart);
    Transform* ft = &fee->transform();
    s->m_textSubtitle[0] = menus::MakeText("TextSubtitle", ft, "", 30, {0, 410}, {380, 44}, TextAnchor::MiddleCenter, menus::kGold);
    s->m_textFee = menus::MakeText("TextFee", ft, "", 30, {0, 362}, {380, 44});
    s->m_textSubtitle[1] = menus::MakeText("TextSubtitle", ft, "", 30, {0, 290}, {380, 44}, TextAnchor::MiddleCenter, menus::kGold);
    s->m_textMaxRarity = menus::MakeText("TextMaxRarity", ft, "", 30, {0, 242}, {380, 44});
    s->m_buttonRepair = menus::MakeButton("ButtonRepair", ft, "", {0, -370}, {300, 84}, 34);
    s->m_buttonRepair->onClick.AddListener([s] { s->ButtonRepairPress(); });
    s->m_textRepair = menus::LabelOf(s->m_buttonRepair);
    return root;
}

// The cap goes in first because StartStep draws the slots against it. A new screen reaches
// StartStep through Start; one that already exists gets no second Start and is restarted here.
void UI_RepairUI::OpenUI(int maxRare) {
    m_maxRare = (ItemRare)maxRare;
    // Read before Open, which is handed m_UI itself and may change it.
    const bool existed = m_UI != nullptr;
    if (UI_RepairUI* ui = UI_Base::Open(m_UI, "RepairUI", true); ui && existed) ui->StartStep();
}

void UI_RepairUI::OnDestroy() {
    // The test keeps an old instance from wiping the pointer to a newer one.
    if (m_UI == this) m_UI = nullptr;
}

// The fee follows the price, not the wear: a base price of 3000 costs 150 however worn the piece
// is. Integer division drops the remainder, so 3019 also costs 150 and a price below 20 costs
// nothing.
int UI_RepairUI::FeeOf(const EquipmentObject& eo) { return eo.GetPrice(1) / 20; }

// An empty slot, or a piece without a definition, counts as not repairable, so callers may pass
// null. The comparison needs ItemRare to be declared in rising order of rarity.
bool UI_RepairUI::Repairable(const EquipmentObject* eo) const {
    return eo && eo->m_equip && (int)eo->m_equip->m_rare <= (int)m_maxRare;
}

Player::Bag<EquipmentObject*>& UI_RepairUI::PageBag() const {
    return m_curPage == 1 ? Player::m_bagArmor : Player::m_bagWeapon;
}

void UI_RepairUI::StartStep() {
    GlobalCtrl::m_eventUIEndMode = 0;
    // With -1 here the closing ButtonPagePress(0) is not taken for a press on the page already
    // shown, which would return before drawing the bag.
    m_curPage = -1;
    m_curSelItem = nullptr;
    m_curSelTag = -1;
    m_curSelIndex = -1;
    RefreshStatic();
    RefreshSelectInfo();
    ButtonPagePress(0);
}

void UI_RepairUI::RefreshStatic() {
    m_textTitle->SetText(L("维修", "維修", "Repair"));
    m_textRepair->SetText(L("维修", "維修", "Repair"));
    m_textSubtitle[0]->SetText(L("维修费", "維修費", "Repair Fee"));
    m_textSubtitle[1]->SetText(L("稀有度上限", "稀有度上限", "Max Rarity"));
    m_textPage[0]->SetText(L("武器", "武器", "Weapon"));
    m_textPage[1]->SetText(L("护甲", "護甲", "Armor"));
    m_textMaxRarity->SetText(GlobalCtrl::GetRareStr(m_maxRare));
    items::ShowNpc(m_npc);
    // Only the worn weapon and armour can be repaired; shoes and rings are shown.
    for (int i = 0; i < 5; ++i) {
        EquipmentObject* eo = Player::m_wearingEquip[(size_t)i];
        items::ShowIcon(m_buttonWearing[(size_t)i], eo ? eo->GetSpritePath() : "");
        m_pressWearing[(size_t)i]->SetInteractable(eo && i <= 1 && Repairable(eo));
    }
}

// Pressing the current tab does nothing and so keeps the selection; a real change of page drops
// it.
void UI_RepairUI::ButtonPagePress(int index) {
    if (index == m_curPage || index < 0 || index > 1) return;
    m_curPage = index;
    RefreshPage();
}

void UI_RepairUI::RefreshPage() {
    // Clearing the item is enough. Tag and index may keep old values, because RefreshSelectInfo
    // reads them only while an item is set. A selected worn piece is dropped as well.
    m_curSelItem = nullptr;
    items::ShowTab(m_tabs, m_curPage);
    RefreshBag();
    RefreshSelectInfo();
}

void UI_RepairUI::RefreshBag() {
    auto& bag = PageBag();
    for (int i = 0; i < items::kSlotNum; ++i) {
        EquipmentObject* eo = bag[(size_t)i];
        items::ShowIcon(m_buttonBox[(size_t)i], eo ? eo->GetSpritePath() : "");
        m_pressBox[(size_t)i]->SetInteractable(Repairable(eo));
    }
}

void UI_RepairUI::ButtonItemPress(int index) {
    // Before a page is chosen m_curPage is -1, which PageBag would take for the weapon bag.
    if (index < 0 || index >= items::kSlotNum || m_curPage < 0) return;
    EquipmentObject* eo = PageBag()[(size_t)index];
    if (!Repairable(eo)) return;  // above the cap the slot does not answer
    m_curSelItem = eo;
    m_curSelTag = 0;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

void UI_RepairUI::ButtonWearingBoxPress(int index) {
    if (index < 0 || index > 1) return;  // shoes and rings are not repaired here
    EquipmentObject* eo = Player::m_wearingEquip[(size_t)index];
    if (!Repairable(eo)) return;
    m_curSelItem = eo;
    m_curSelTag = 1;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

// Both marks are cleared first, so moving from a bag slot to a worn one never leaves two frames
// lit. Without an item it stops before m_curSelIndex, possibly -1, is used as an array index.
void UI_RepairUI::RefreshSelectInfo() {
    m_textMoney->SetText("$ " + GlobalCtrl::GetNumStr(Player::GetMoney()));
    items::MarkSelection(m_imageSelTag, -1, nullptr);
    items::ShowInfo(m_info, m_curSelItem,
                    L("点击图标查看物品信息", "點擊圖標查看物品信息", "Click the icons to display the information."));
    if (!m_curSelItem) {
        m_textFee->SetText("--");
        m_buttonRepair->object()->SetActive(false);
        return;
    }
    // Kept in a member so that the amount shown and the amount charged are the same.
    m_repairFee = FeeOf(*m_curSelItem);
    m_textFee->SetText("$" + std::to_string(m_repairFee));
    m_buttonRepair->object()->SetActive(true);
    items::MarkSelection(m_imageSelTag, m_curSelTag,
                         m_curSelTag == 0 ? m_buttonBox[(size_t)m_curSelIndex] : m_buttonWearing[(size_t)m_curSelIndex]);
}

// Every refusal comes before the first change, so a refused press costs nothing. The durability
// test precedes the money test: a piece in full condition gets that tip even when the purse is
// empty.
void UI_RepairUI::ButtonRepairPress() {
    if (!m_curSelItem) return;
    if (m_curSelItem->GetDurability() >= 100) {
        Tip(L("装备无需维修", "裝備無需維修", "Don't need repair."));
        return;
    }
    if (Player::GetMoney() < m_repairFee) {
        Tip(L("钱不够", "錢不夠", "Don't have enough money."));
        return;
    }
    Player::AddMoney(-m_repairFee);
    SoundManager::Play(SoundType::Repair);
    // Wear is stored as a use count, so zero means a full repair. The notification follows the
    // reset because it has to work from the new count.
    m_curSelItem->m_useNum = 0;
    m_curSelItem->RefreshDurabilityNotify();
    Image* at = m_curSelTag == 1 ? m_buttonWearing[(size_t)m_curSelIndex] : m_buttonBox[(size_t)m_curSelIndex];
    UIFXDisplayCtrl::Show(UIFXType::Repair, engine::RectTransform::Of(at->object())->ScreenCenter());
    Tip(L("完成维修", "完成維修", "Repair finish."));
    // Redraws the purse and the piece's information; the selection itself stays.
    RefreshSelectInfo();
    // Tells the story event that a repair took place. It stays 1 for further presses until
    // StartStep sets it back to 0.
    GlobalCtrl::m_eventUIEndMode = 1;
}

void UI_RepairUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_RepairUI::Update() {
    // Escape is left alone while another screen is the current one.
    if (!IsCurrentUI()) return;
    if (menus::TakeEscape(this)) ButtonClosePress();
}
