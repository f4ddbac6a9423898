/*
 * Enhances a piece with a stone, both moved from the bags onto a bench of two slots by dragging or
 * with Add. While there they have left the bags and live in m_equipObject and m_matID, so closing,
 * reopening and destroying the screen all go through ReturnAll. A hold runs through StartHold,
 * BeginDrag and Drop, and FinishDrag makes the actual move, reading its source from m_curSelTag
 * and m_curSelIndex. ButtonEnhancePress then checks the bench, takes the fee, uses up the stone
 * and saves.
 */
#include "game/screens/upgrade/UI_EnhanceUI.h"

#include <exception>

#include "engine/core/Statics.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/Equipment.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/upgrade/Bench.h"
#include "game/story/GameEvent.h"

using engine::Image;
using engine::Object;
using engine::Transform;
namespace ui = engine::ui;

UI_EnhanceUI* UI_EnhanceUI::m_UI = nullptr;
// Fee and rarity cap are static because OpenUI sets them before an instance need exist.
int UI_EnhanceUI::m_enhanceFee = 1;
ItemRare UI_EnhanceUI::m_maxRare = ItemRare::D;
SlotDrag UI_EnhanceUI::m_drag;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics =
    engine::Statics::Keep(UI_EnhanceUI::m_UI, UI_EnhanceUI::m_enhanceFee, UI_EnhanceUI::m_maxRare, UI_EnhanceUI::m_drag);
std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }
void Tip(const std::string& text, float duration = 2) { GlobalCtrl::ShowCenterTips(text, duration, false); }

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_EnhanceUI", [] { return std::make_unique<UI_EnhanceUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/EnhanceUI", &UI_EnhanceUI::Create);
    // The story gives the rarity cap as its second number and the fee as its first.
    GameEvent::SetScreenAction(GameEventType::EnhanceUI,
                               [](const GameEvent& e) { UI_EnhanceUI::OpenUI(e.m_valueInt2, e.m_valueInt); });
    return true;
}();

// Null means either no id or an id the dictionary lacks. Callers that must tell the two apart also
// test whether the id is empty.
const EnhanceMaterial* Material(const std::string& id) {
    if (id.empty()) return nullptr;
    auto it = GlobalCtrl::m_dicEnhanceMaterial.find(id);
    return it == GlobalCtrl::m_dicEnhanceMaterial.end() ? nullptr : it->second.get();
}
}  // namespace

// ---- layout ----

Object* UI_EnhanceUI::Create(Transform* parent) {
    Object* root = menus::MakeScreenRoot("EnhanceUI", 20, parent);
    auto* s = root->AddComponent<UI_EnhanceUI>();
    items::Frame frame = items::MakeFrame(root, [s] { s->ButtonClosePress(); });
    Transform* pt = frame.panel;
    s->m_textTitle = frame.title;
    s->m_npc = items::MakeNpcPart(pt);
    // The bag with its five pages.
    Image* bag = ui::CreateImage("PartBag", pt, {-250, -30}, {640, 900}, items::kPart);
    Transform* bt = &bag->transform();
    items::Tabs tabs = items::MakeTabs(bt, kPageNum, 3, {0, 400}, [s](int k) { s->ButtonPagePress(k); });
    s->m_tabs = tabs;
    s->m_textPage = items::First<kPageNum>(tabs.labels);
    s->m_imagePage = items::First<kPageNum>(tabs.highlights);
    // The position in m_imageSelTag equals the selection tag: 0 for this bag mark, 1 for the bench
    // mark set further down.
    s->m_imageSelTag[0] = items::MakeSelTag(bt);
    items::Slots grid = items::MakeGrid(bt, {0, -40}, 0, [s](int k) { s->ButtonItemPress(k); });
    s->m_buttonBox = items::First<items::kSlotNum>(grid.icons);
    s->m_pressBox = items::First<items::kSlotNum>(grid.buttons);
    // The selected item and Add.
    Image* info = ui::CreateImage("PartInfo", pt, {285, -30}, {400, 900}, items::kPart);
    Transform* it = &info->transform();
    s->m_info = items::MakeInfoPanel(it, {0, 50}, {390, 800});
    s->m_buttonAdd = menus::MakeButton("ButtonAdd", it, "", {0, -370}, {260, 80}, 32);
    s->m_buttonAdd->onClick.AddListener([s] { s->ButtonAddPress(); });
    s->m_textAdd = menus::LabelOf(s->m_buttonAdd);
    // The bench: fee, rarity cap, the piece and the stone, Enhance.
    bench::Part part = bench::MakePart(pt, "PartEnhanceInfo", "TextMaxRarity", "ButtonEnhance",
                                       [s](int k) { s->ButtonEnhanceBoxPress(k); }, [s] { s->ButtonEnhancePress(); });
    // Reordered to match the texts in RefreshStatic: fee, equipment, material, rarity cap. The
    // bench part lists its headings as fee, figure, first slot, with the material heading apart in
    // between.
    s->m_textSubtitle = {part.headings[0], part.headings[2], part.between, part.headings[1]};
    s->m_textFee = part.fee;
    s->m_textMaxRarity = part.figure;
    s->m_imageSelTag[1] = part.selTag;
    s->m_imageEnhance = part.slots;
    s->m_buttonEnhance = part.button;
    s->m_textEnhance = menus::LabelOf(part.button);
    s->m_imageDrag = items::MakeDragImage(frame.root);
    return root;
}

// ---- opening and closing ----

void UI_EnhanceUI::OpenUI(int maxRare, int fee) {
    // Stored before Open, so that whichever way StartStep is reached, RefreshStatic shows this
    // opening's values and not the last ones.
    m_enhanceFee = fee;
    m_maxRare = (ItemRare)maxRare;
    const bool existed = m_UI != nullptr;
    if (UI_EnhanceUI* ui = UI_Base::Open(m_UI, "EnhanceUI", true); ui && existed) ui->StartStep();
}

void UI_EnhanceUI::OnDestroy() {
    // Covers a screen destroyed with items still on the bench; they are in no bag at that moment
    // and would be lost with it.
    ReturnAll();
    HeldItems::Remove(this);
    if (m_UI == this) m_UI = nullptr;
}

void UI_EnhanceUI::StartStep() {
    GlobalCtrl::m_eventUIEndMode = 0;
    // If anything in the setup throws, the message is shown and the screen hidden, so the player
    // is not left with a half-prepared bench.
    try {
        HeldItems::Add(this);
        // Target tag 1 is the bench and 0 the bag. The bench gives index -1 because FinishDrag
        // picks the slot from the kind of item. The bag accepts only what comes from the bench,
        // and its index 0 is no real destination: the bag chooses the slot itself.
        m_drag.Init(object(), m_imageDrag,
                    {{"PartEnhanceInfo", [](int) { return std::optional<SlotTarget>(SlotTarget{1, -1}); }},
                     {"PartBag", [](int fromTag) {
                          // A bag item let go over the bag stays where it was.
                          return fromTag == 1 ? std::optional<SlotTarget>(SlotTarget{0, 0}) : std::nullopt;
                      }}});
        m_drag.Reset();
        // Every close gives the bench back; anything still on it goes home first.
        ReturnAll();
        m_curPage = -1;
        m_curSelItem = nullptr;
        m_curSelTag = m_curSelIndex = -1;
        RefreshStatic();
        RefreshSelectInfo();
        RefreshEnhanceInfo();
        // Set directly, so that neither the drag check nor the same-page check of ButtonPagePress
        // can stop the first draw.
        m_curPage = 0;
        RefreshPage();
    } catch (const std::exception& e) {
        Tip(e.what());
        GlobalCtrl::HideUI(object());
    }
}

// Each half empties its bench slot after handing the item back, so repeated calls, as on closing
// and then destroying, add nothing twice.
void UI_EnhanceUI::ReturnAll() {
    if (m_equipObject) {
        Player::AddEquipmentObjectToBag(m_equipObject);
        m_equipObject = nullptr;
    }
    if (!m_matID.empty()) {
        Player::AddItemToBag(m_matID, false);
        m_matID.clear();
    }
}

void UI_EnhanceUI::OnCloseUI() {
    // The drag is ended before the bench is emptied, so no drop can follow for an item that has
    // already gone home.
    m_drag.Reset();
    ReturnAll();
}

void UI_EnhanceUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_EnhanceUI::PutBack() {
    // Unlike ReturnAll this keeps m_equipObject and m_matID, so the items are in the bags and on
    // the bench at once until TakeOut undoes it. What was really added is recorded for that.
    m_putBackPiece = m_equipObject && Player::AddEquipmentObjectToBag(m_equipObject);
    m_putBackMatSlot = m_matID.empty() ? -1 : Player::AddItemToBag(m_matID, false);
}

void UI_EnhanceUI::TakeOut() {
    if (m_putBackPiece) Player::RemoveEquipmentObjectFromBag(m_equipObject);
    // Clears exactly the slot PutBack was given: a stone put into slot 4 is taken from slot 4,
    // even if other slots hold the same id.
    if (m_putBackMatSlot >= 0) Player::m_bagEnhanceMaterial[(size_t)m_putBackMatSlot].clear();
    // With the records reset, a second TakeOut without a PutBack removes nothing.
    m_putBackPiece = false;
    m_putBackMatSlot = -1;
}

// ---- texts and slots ----

void UI_EnhanceUI::RefreshStatic() {
    m_textTitle->SetText(L("强化", "強化", "Enhance"));
    m_textEnhance->SetText(L("强化", "強化", "Enhance"));
    m_textSubtitle[0]->SetText(L("强化费", "強化費", "Enhance Fee"));
    m_textSubtitle[1]->SetText(L("装备", "裝備", "Equipment"));
    m_textSubtitle[2]->SetText(L("材料", "材料", "Material"));
    m_textSubtitle[3]->SetText(L("稀有度上限", "稀有度上限", "Max Rarity"));
    for (int i = 0; i < kPageNum; ++i) m_textPage[(size_t)i]->SetText(items::PageLabel(i));
    m_textAdd->SetText(L("添加", "添加", "Add"));
    m_textFee->SetText("$" + std::to_string(m_enhanceFee));
    m_textMaxRarity->SetText(GlobalCtrl::GetRareStr(m_maxRare));
    items::ShowNpc(m_npc);
}

void UI_EnhanceUI::ButtonPagePress(int index) {
    // Pages stay put during a drag, because FinishDrag reads the source bag from m_curPage.
    if (m_drag.Busy() || index == m_curPage || index < 0 || index >= kPageNum) return;
    m_curPage = index;
    RefreshPage();
}

void UI_EnhanceUI::RefreshPage() {
    m_curSelItem = nullptr;
    items::ShowTab(m_tabs, m_curPage);
    RefreshBag();
    RefreshSelectInfo();
}

// Decides which bag slots take presses. Any stone qualifies, while a piece must lie within the
// rarity cap and still be open to enhancement.
bool UI_EnhanceUI::Selectable(int index) const {
    if (index < 0 || index >= items::kSlotNum) return false;
    if (m_curPage == items::kMaterialPage) return !Player::m_bagEnhanceMaterial[(size_t)index].empty();
    if (m_curPage < 0 || m_curPage > 3) return false;
    // The cast holds because only the equipment pages 0 to 3 get this far; the material page has
    // returned above.
    const auto* eo = static_cast<const EquipmentObject*>(CurShelf().Item(index));
    // Compares rarities by number: with a cap of value 2, pieces of 0 to 2 pass and one of 3 is
    // refused.
    if (!eo || !eo->m_equip || (int)eo->m_equip->m_rare > (int)m_maxRare) return false;
    // A Physic weapon at its limit can still take an element stone.
    return eo->CanEnhance(m_curPage == 0 && eo->m_battleAttribute == BattleAttribute::Physic);
}

void UI_EnhanceUI::RefreshBag() {
    items::Shelf shelf = CurShelf();
    for (int i = 0; i < items::kSlotNum; ++i) {
        items::ShowIcon(m_buttonBox[(size_t)i], shelf.Sprite(i));
        // Items that cannot be used stay visible but take no press, and bench::CanHold refuses to
        // drag them for the same reason.
        m_pressBox[(size_t)i]->SetInteractable(Selectable(i));
    }
}

void UI_EnhanceUI::RefreshEnhanceInfo() {
    items::ShowIcon(m_imageEnhance[0], m_equipObject ? m_equipObject->GetSpritePath() : "");
    const EnhanceMaterial* mat = Material(m_matID);
    // An id without a dictionary entry still gets a default icon, so the player can see that the
    // slot is taken.
    items::ShowIcon(m_imageEnhance[1], mat ? mat->GetSpritePath() : m_matID.empty() ? "" : "Image/Default/Goods");
}

CommonItem* UI_EnhanceUI::GetBagItem(int index) const {
    if (m_curPage < 0 || m_curPage > items::kMaterialPage) return nullptr;
    return CurShelf().Item(index);
}

CommonItem* UI_EnhanceUI::GetEnhanceItem(int index) const {
    if (index == 0) return m_equipObject;
    // The cast is there only because selections are held as non-const CommonItem pointers. The
    // material belongs to the shared dictionary, so it must not be changed through this pointer.
    return const_cast<EnhanceMaterial*>(Material(m_matID));
}

void UI_EnhanceUI::ButtonItemPress(int index) {
    if (m_drag.m_isDragging || !Selectable(index)) return;
    m_curSelItem = GetBagItem(index);
    m_curSelTag = 0;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

void UI_EnhanceUI::ButtonEnhanceBoxPress(int index) {
    if (m_drag.m_isDragging || index < 0 || index > 1) return;
    // An empty bench slot gives null, which clears the panel.
    m_curSelItem = GetEnhanceItem(index);
    m_curSelTag = 1;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

void UI_EnhanceUI::RefreshSelectInfo() {
    // Money is redrawn here because this also runs after the fee has been paid.
    m_npc.money->SetText("$ " + GlobalCtrl::GetNumStr(Player::GetMoney()));
    items::MarkSelection(m_imageSelTag, -1, nullptr);
    items::ShowInfo(m_info, m_curSelItem,
                    L("点击图标查看物品信息", "點擊圖標查看物品信息", "Click the icons to display the information."));
    // Add makes sense only for something still in the bag; a selected bench item hides it.
    m_buttonAdd->object()->SetActive(m_curSelItem && m_curSelTag == 0);
    if (!m_curSelItem) return;
    const int i = m_curSelIndex;
    items::MarkSelection(m_imageSelTag, m_curSelTag, bench::SlotAt(m_curSelTag, i, m_buttonBox, m_imageEnhance));
}

// ---- moving items ----

bool UI_EnhanceUI::Fits(const EnhanceMaterial& mat, const EquipmentObject& piece) {
    return piece.m_equip && mat.FitsEquipment(piece.m_equip->m_type, piece.m_equip->m_rare);
}

// Moves the item at the current selection to the target. A false result means nothing was moved;
// on true the selection has followed the item.
bool UI_EnhanceUI::FinishDrag(int toTag, int toIndex) {
    const int s = m_curSelTag, i = m_curSelIndex;
    if (s == 0 && (i < 0 || i >= items::kSlotNum)) return false;
    if (toTag == 1 && s == 0) {
        if (m_curPage >= 0 && m_curPage <= 3) {
            auto& bag = *items::Bags::OfPlayer().equip[(size_t)m_curPage];
            EquipmentObject* piece = bag[(size_t)i];
            if (!piece) return false;
            // Out of its slot first, so the piece it replaces always finds room.
            bag[(size_t)i] = nullptr;
            if (m_equipObject) Player::AddEquipmentObjectToBag(m_equipObject);
            m_equipObject = piece;
            const EnhanceMaterial* mat = Material(m_matID);
            // A stone already on the bench goes home if it does not fit the new piece or its id is
            // unknown. The piece therefore wins over the stone, while a stone that does not fit is
            // turned away below.
            if (!m_matID.empty() && (!mat || !Fits(*mat, *piece))) {
                Player::AddItemToBag(m_matID, false);
                m_matID.clear();
            }
            // Replaces the -1 that the bench zone and Add pass in; the piece always sits in bench
            // slot 0 and the stone in slot 1.
            toIndex = 0;
        } else if (m_curPage == items::kMaterialPage) {
            std::string& slot = Player::m_bagEnhanceMaterial[(size_t)i];
            const EnhanceMaterial* mat = Material(slot);
            if (slot.empty()) return false;
            // With no piece on the bench any stone is accepted; the check then happens when a
            // piece arrives.
            if (m_equipObject && (!mat || !Fits(*mat, *m_equipObject))) {
                Tip(L("材料不可用", "材料不可用", "Material is not usable."), 1);
                return false;
            }
            // A copy is needed because slot refers to the bag's own string, cleared next. Clearing
            // before the old stone is returned leaves it a free place.
            const std::string id = slot;
            slot.clear();
            if (!m_matID.empty()) Player::AddItemToBag(m_matID, false);
            m_matID = id;
            toIndex = 1;
        } else {
            return false;
        }
    } else if (toTag == 0 && s == 1) {
        if (i == 1) {
            if (m_matID.empty()) return false;
            Player::AddItemToBag(m_matID, false);
            m_matID.clear();
        } else {
            if (!m_equipObject) return false;
            Player::AddEquipmentObjectToBag(m_equipObject);
            m_equipObject = nullptr;
        }
        // The bag decided where the item went, possibly on a page not shown, so there is no slot
        // to mark.
        m_curSelItem = nullptr;
    } else if (toTag == 0 && s == 0) {
        if (toIndex == i || toIndex < 0 || toIndex >= items::kSlotNum) return false;
        // Swaps two slots of the open page; moving 2 to 7 leaves the selection on 7.
        items::Shelf shelf = CurShelf();
        shelf.Exchange(i, shelf, toIndex);
    } else if (toTag == 1 && s == 1) {
        // Nothing moves inside the bench. A drop there arrives with index -1 and ends here.
        if (toIndex < 0 || toIndex > 1) return false;
    } else {
        return false;
    }
    m_curSelTag = toTag;
    m_curSelIndex = toIndex;
    SoundManager::Play(SoundType::FinishDrag);
    return true;
}

void UI_EnhanceUI::ButtonAddPress() {
    if (m_drag.Busy() || !m_curSelItem || m_curSelTag != 0) return;
    // The same route as a drop on the bench. The result can be ignored, since the refreshes below
    // draw whatever state came out.
    FinishDrag(1, -1);
    RefreshBag();
    RefreshEnhanceInfo();
    RefreshSelectInfo();
}

// ---- enhancing ----

void UI_EnhanceUI::ButtonEnhancePress() {
    if (m_drag.Busy()) return;
    if (!m_equipObject) {
        Tip(L("未添加装备", "未添加裝備", "Haven't added equipment."));
        return;
    }
    const EnhanceMaterial* mat = Material(m_matID);
    if (!mat) {
        Tip(L("未添加材料", "未添加材料", "Haven't added material."));
        return;
    }
    // True when this stone would turn a Physic weapon to an element, which is allowed even at the
    // limit. Selectable lets such a weapon onto the bench before the stone is known, so an
    // ordinary stone is refused only here.
    const bool element = m_equipObject->m_equip && m_equipObject->m_equip->m_type == EquipType::Weapon &&
                         m_equipObject->m_battleAttribute == BattleAttribute::Physic && mat->m_changeWeaponAttribute;
    if (!m_equipObject->CanEnhance(element)) {
        Tip(L("已达到强化次数上限", "已達到強化次數上限", "Reach enhance limitation."));
        return;
    }
    // The last check before anything is spent. Money equal to the fee is enough: 100 pays a fee of
    // 100.
    if (Player::GetMoney() < m_enhanceFee) {
        Tip(L("钱不够", "錢不夠", "Don't have enough money."));
        return;
    }
    Player::AddMoney(-m_enhanceFee);
    SoundManager::Play(SoundType::Enhance);
    // False is a failed attempt, not an error; the fee is not given back.
    if (m_equipObject->ExecuteEnhance(*mat)) {
        UIFXDisplayCtrl::Show(UIFXType::Enhance, items::ScreenAt(m_imageEnhance[0]));
        Tip(L("强化成功", "強化成功", "Enhance successfully."));
    } else {
        Tip(L("强化失败", "強化失敗", "Failed."));
    }
    // The stone is spent either way.
    m_matID.clear();
    // The panel must not go on showing the spent stone. A selected piece stays selected and is
    // redrawn with its new values.
    if (m_curSelTag == 1 && m_curSelIndex == 1) m_curSelItem = nullptr;
    RefreshEnhanceInfo();
    RefreshSelectInfo();
    // Set after a failed attempt as well, since fee and stone are gone in both cases.
    GlobalCtrl::m_eventUIEndMode = 1;
    // The save holds the piece in its bag (every save does while it is on the bench).
    SaveLoadManager::Save(true);
}

// ---- per frame and the drag ----

void UI_EnhanceUI::Update() {
    // Input also waits while m_listCanvasGroupHide has entries.
    if (!IsCurrentUI() || !GlobalCtrl::m_listCanvasGroupHide.empty()) return;
    // Escape during a drag does not close the screen; the frame goes on to MobileInput, so the
    // drag is still followed.
    if (menus::TakeEscape(this) && !m_drag.Busy()) {
        ButtonClosePress();
        return;
    }
    MobileInput();
}

// Records only where the hold began. The item itself is looked up in BeginDrag, once the hold has
// become a drag.
bool UI_EnhanceUI::StartHold(int tag, int index) {
    if (!bench::CanHold(tag, index, m_buttonBox, m_pressBox, m_imageEnhance)) return false;
    m_curSelTag = tag;
    m_curSelIndex = index;
    return true;
}

std::string UI_EnhanceUI::BeginDrag(int tag, int index) {
    m_curSelItem = tag == 1 ? GetEnhanceItem(index) : GetBagItem(index);
    // Only the icon disappears; bag and bench keep their contents until FinishDrag, so a cancelled
    // drag has nothing to undo.
    bench::HideHeld(tag, index, m_buttonBox, m_imageEnhance);
    RefreshSelectInfo();
    // The path is for the icon that travels with the pointer, and is empty when the slot held
    // nothing.
    return m_curSelItem ? m_curSelItem->GetSpritePath() : "";
}

void UI_EnhanceUI::Drop(const std::optional<SlotTarget>& target) {
    // Without a target nothing is moved, but the refreshes still have to run to bring back the
    // icon BeginDrag hid.
    if (target) FinishDrag(target->tag, target->index);
    RefreshBag();
    RefreshEnhanceInfo();
    RefreshSelectInfo();
}
