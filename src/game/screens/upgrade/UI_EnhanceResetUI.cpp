/*
 * Shows the four equipment bags and the worn row, and clears the enhancements of the piece the
 * player selects. Page and slot presses set m_curSelItem, m_curSelTag and m_curSelIndex, from
 * which RefreshSelectInfo draws the panel, the mark and the button. ButtonRepairPress works on
 * that selection directly, with no payment and no second screen, and then redraws it. StartStep
 * has to run at each opening, since the screen object may be reused.
 */
#include "game/screens/upgrade/UI_EnhanceResetUI.h"

#include "engine/core/Statics.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameEvent.h"

using engine::Image;
using engine::Object;
using engine::Transform;
namespace ui = engine::ui;

UI_EnhanceResetUI* UI_EnhanceResetUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_EnhanceResetUI::m_UI);
std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }
void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

// Registration happens in a static initialiser, so both names and event action 23 are known before
// any screen is opened.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_EnhanceResetUI", [] { return std::make_unique<UI_EnhanceResetUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/EnhanceResetUI", &UI_EnhanceResetUI::Create);
    GameEvent::SetCommonAction(23, [](const GameEvent&) { UI_EnhanceResetUI::OpenUI(); });
    return true;
}();
}  // namespace

Object* UI_EnhanceResetUI::Create(Transform* parent) {
    Object* root = menus::MakeScreenRoot("EnhanceResetUI", 20, parent);
    auto* s = root->AddComponent<UI_EnhanceResetUI>();
    items::Frame frame = items::MakeFrame(root, [s] { s->ButtonClosePress(); });
    Transform* pt = frame.panel;
    s->m_textTitle = frame.title;
    s->m_npc = items::MakeNpcPart(pt);
    // The bag with its four pages, and the worn row under it.
    items::Picker pick = items::MakePicker(pt, kPageNum, [s](int k) { s->ButtonPagePress(k); },
                                           [s](int k) { s->ButtonItemPress(k); }, [s](int k) { s->ButtonWearingBoxPress(k); });
    s->m_tabs = pick.tabs;
    s->m_textPage = items::First<kPageNum>(pick.tabs.labels);
    s->m_imagePage = items::First<kPageNum>(pick.tabs.highlights);
    s->m_imageSelTag = pick.selTags;
    s->m_buttonBox = pick.bag;
    s->m_buttonWearing = pick.worn;
    // The selected piece, with its enhance count in the description, and Reset.
    Image* info = ui::CreateImage("PartInfo", pt, {495, -30}, {820, 900}, items::kPart);
    Transform* it = &info->transform();
    s->m_info = items::MakeInfoPanel(it, {0, 50}, {800, 800});
    // The button, its label and its handler are named Repair, but what a press does is clear the
    // enhancements.
    s->m_buttonRepair = menus::MakeButton("ButtonRepair", it, "", {0, -370}, {340, 84}, 34);
    s->m_buttonRepair->onClick.AddListener([s] { s->ButtonRepairPress(); });
    s->m_textRepair = menus::LabelOf(s->m_buttonRepair);
    return root;
}

void UI_EnhanceResetUI::OpenUI() {
    // Read before Open can fill m_UI. Only a reused screen is reset below; a new one runs
    // StartStep from its Start.
    const bool existed = m_UI != nullptr;
    if (UI_EnhanceResetUI* ui = UI_Base::Open(m_UI, "EnhanceResetUI", true); ui && existed) ui->StartStep();
}

void UI_EnhanceResetUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_EnhanceResetUI::StartStep() {
    GlobalCtrl::m_eventUIEndMode = 0;
    // No page matches -1, so ButtonPagePress(0) at the end does not return early and the first bag
    // gets drawn.
    m_curPage = -1;
    m_curSelItem = nullptr;
    m_curSelTag = m_curSelIndex = -1;
    RefreshStatic();
    RefreshSelectInfo();
    ButtonPagePress(0);
}

void UI_EnhanceResetUI::RefreshStatic() {
    m_textTitle->SetText(L("强化重置", "強化重置", "Enhance Reset"));
    m_textRepair->SetText(L("强化重置", "強化重置", "Reset Enhance"));
    for (int i = 0; i < kPageNum; ++i) m_textPage[(size_t)i]->SetText(items::PageLabel(i));
    items::ShowNpc(m_npc);
    for (int i = 0; i < 5; ++i) {
        // The worn row is read here and not on a page change, because switching pages alters only
        // the bag.
        EquipmentObject* eo = Player::m_wearingEquip[(size_t)i];
        items::ShowIcon(m_buttonWearing[(size_t)i], eo ? eo->GetSpritePath() : "");
    }
}

void UI_EnhanceResetUI::ButtonPagePress(int index) {
    if (index == m_curPage || index < 0 || index >= kPageNum) return;
    m_curPage = index;
    RefreshPage();
}

void UI_EnhanceResetUI::RefreshPage() {
    // Slot indices are per page, so a selection carried over would mark an unrelated slot.
    m_curSelItem = nullptr;
    items::ShowTab(m_tabs, m_curPage);
    RefreshBag();
    RefreshSelectInfo();
}

void UI_EnhanceResetUI::RefreshBag() {
    // The page number picks the shelf here and the equip bag in ButtonItemPress; both have to
    // agree, or a press would select another piece than the one drawn.
    items::Shelf shelf(items::Bags::OfPlayer(), m_curPage);
    for (int i = 0; i < items::kSlotNum; ++i) items::ShowIcon(m_buttonBox[(size_t)i], shelf.Sprite(i));
}

void UI_EnhanceResetUI::ButtonItemPress(int index) {
    // The page is checked too because it indexes the array of bags, and it is -1 until StartStep
    // has chosen one.
    if (index < 0 || index >= items::kSlotNum || m_curPage < 0 || m_curPage >= kPageNum) return;
    m_curSelItem = (*items::Bags::OfPlayer().equip[(size_t)m_curPage])[(size_t)index];
    m_curSelTag = 0;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

void UI_EnhanceResetUI::ButtonWearingBoxPress(int index) {
    // All five worn slots can be reset, shoes and rings included.
    if (index < 0 || index >= 5) return;
    // An empty worn slot clears the panel.
    m_curSelItem = Player::m_wearingEquip[(size_t)index];
    m_curSelTag = 1;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

void UI_EnhanceResetUI::RefreshSelectInfo() {
    // Removes the previous mark before the early return, which an empty slot takes.
    items::MarkSelection(m_imageSelTag, -1, nullptr);
    items::ShowInfo(m_info, m_curSelItem,
                    L("点击图标查看物品信息", "點擊圖標查看物品信息", "Click the icons to display the information."));
    m_buttonRepair->object()->SetActive(m_curSelItem != nullptr);
    // Past this point the tag and index describe a real slot; before the first press both are -1
    // and must not index the arrays.
    if (!m_curSelItem) return;
    items::MarkSelection(m_imageSelTag, m_curSelTag,
                         m_curSelTag == 0 ? m_buttonBox[(size_t)m_curSelIndex] : m_buttonWearing[(size_t)m_curSelIndex]);
}

void UI_EnhanceResetUI::ButtonRepairPress() {
    if (!m_curSelItem) return;
    // With modified game data a piece without enhancements is put back to its base too.
    if (m_curSelItem->m_enhanceNum == 0 && !Player::m_isCheat) {
        // A piece with count 0 ends here with nothing changed, while one with count 3 goes on and
        // is cleared.
        Tip(L("装备无需重置", "裝備無需重置", "Don't need reset."));
        return;
    }
    SoundManager::Play(SoundType::Repair);
    // Changes the piece in place: it stays in its slot and stays selected, so the refresh below
    // shows the same piece with its new values.
    m_curSelItem->ClearEnhance();
    // Tag 1 is the worn row and tag 0 the bag, so the effect appears over the slot the piece was
    // picked from.
    Image* at = m_curSelTag == 1 ? m_buttonWearing[(size_t)m_curSelIndex] : m_buttonBox[(size_t)m_curSelIndex];
    UIFXDisplayCtrl::Show(UIFXType::Repair, items::ScreenAt(at));
    Tip(L("完成重置", "完成重置", "Reset finish."));
    RefreshSelectInfo();
    // Set only after a reset was carried out; the early returns above leave the value as it was.
    GlobalCtrl::m_eventUIEndMode = 1;
}

void UI_EnhanceResetUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_EnhanceResetUI::Update() {
    if (!IsCurrentUI()) return;
    if (menus::TakeEscape(this)) ButtonClosePress();
}
