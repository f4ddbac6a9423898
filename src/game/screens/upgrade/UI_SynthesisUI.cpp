/*
 * Combines two potions into another for a fee, with a chance of losing both. The potions wait in
 * m_drugID, outside Player::m_bagDrug, so closing, reopening and destroying the screen all return
 * them, and PutBack and TakeOut lend them to the bag for a while. Clicks with Add, and drags
 * through StartHold, BeginDrag and Drop, both end in FinishDrag, which takes its source from
 * m_curSelTag and m_curSelIndex; these must be set first. After each move the bag, bench and info
 * panel are redrawn from that state.
 */
#include "game/screens/upgrade/UI_SynthesisUI.h"

#include <exception>

#include "engine/core/Statics.h"
#include "game/content/Drug.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/upgrade/Bench.h"
#include "game/story/GameEvent.h"
#include "game/story/GameTitle.h"

using engine::Image;
using engine::Object;
using engine::Transform;
namespace ui = engine::ui;

UI_SynthesisUI* UI_SynthesisUI::m_UI = nullptr;
int UI_SynthesisUI::m_synthesisFee = 1;
int UI_SynthesisUI::m_successRate = 0;
SlotDrag UI_SynthesisUI::m_drag;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_SynthesisUI::m_UI, UI_SynthesisUI::m_synthesisFee,
                                                 UI_SynthesisUI::m_successRate, UI_SynthesisUI::m_drag);
std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }
void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_SynthesisUI", [] { return std::make_unique<UI_SynthesisUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/SynthesisUI", &UI_SynthesisUI::Create);
    GameEvent::SetScreenAction(GameEventType::SynthesisUI, &UI_SynthesisUI::OpenFromStory);
    return true;
}();

// Null stands for both an empty slot and an id the potion table lacks, so callers need just one
// test. The table keeps ownership.
const Drug* Potion(const std::string& id) {
    if (id.empty()) return nullptr;
    auto it = GlobalCtrl::m_dicDrug.find(id);
    return it == GlobalCtrl::m_dicDrug.end() ? nullptr : it->second.get();
}

// The one test for what may go on the bench: the bag greys, the clicks ignore and FinishDrag
// refuses whatever fails it.
bool Combinable(const std::string& id) {
    const Drug* d = Potion(id);
    return d && d->m_canSynthesis;
}

std::string SpriteOf(const std::string& id) {
    // An empty slot yields no sprite, while an unknown id gets the default picture, so the slot
    // still looks occupied.
    if (id.empty()) return "";
    const Drug* d = Potion(id);
    return d ? d->GetSpritePath() : "Image/Default/Goods";
}
}  // namespace

// ---- layout ----

Object* UI_SynthesisUI::Create(Transform* parent) {
    Object* root = menus::MakeScreenRoot("SynthesisUI", 20, parent);
    auto* s = root->AddComponent<UI_SynthesisUI>();
    items::Frame frame = items::MakeFrame(root, [s] { s->ButtonClosePress(); });
    Transform* pt = frame.panel;
    s->m_textTitle = frame.title;
    s->m_npc = items::MakeNpcPart(pt);
    // The potion bag.
    Image* bag = ui::CreateImage("PartBag", pt, {-250, -30}, {640, 900}, items::kPart);
    Transform* bt = &bag->transform();
    s->m_imageSelTag[0] = items::MakeSelTag(bt);
    items::Slots grid = items::MakeGrid(bt, {0, 0}, 0, [s](int k) { s->ButtonItemPress(k); });
    s->m_buttonBox = items::First<items::kSlotNum>(grid.icons);
    s->m_pressBox = items::First<items::kSlotNum>(grid.buttons);
    // The selected potion and Add.
    Image* info = ui::CreateImage("PartInfo", pt, {285, -30}, {400, 900}, items::kPart);
    Transform* it = &info->transform();
    s->m_info = items::MakeInfoPanel(it, {0, 50}, {390, 800});
    s->m_buttonAdd = menus::MakeButton("ButtonAdd", it, "", {0, -370}, {260, 80}, 32);
    s->m_buttonAdd->onClick.AddListener([s] { s->ButtonAddPress(); });
    s->m_textAdd = menus::LabelOf(s->m_buttonAdd);
    // Fee, chance, the two potions and Synthesize.
    bench::Part part = bench::MakePart(pt, "PartSynthesisInfo", "TextSuccessRate", "ButtonSynthesis",
                                       [s](int k) { s->ButtonSynthesisBoxPress(k); }, [s] { s->ButtonSynthesizePress(); });
    // The last two headings change places: m_textSubtitle is ordered fee, potions, chance, whereas
    // headings[1] belongs to the chance and headings[2] to the potions.
    s->m_textSubtitle = {part.headings[0], part.headings[2], part.headings[1]};
    part.between->SetText("+");
    s->m_textFee = part.fee;
    s->m_textSuccessRate = part.figure;
    s->m_imageSelTag[1] = part.selTag;
    s->m_imageSynthesis = part.slots;
    s->m_buttonSynthesis = part.button;
    s->m_textSynthesis = menus::LabelOf(part.button);
    s->m_imageDrag = items::MakeDragImage(frame.root);
    return root;
}

// ---- opening and closing ----

void UI_SynthesisUI::OpenUI(int successRate, int fee) {
    m_synthesisFee = fee;
    m_successRate = successRate;
    const bool existed = m_UI != nullptr;
    if (UI_SynthesisUI* ui = UI_Base::Open(m_UI, "SynthesisUI", true); ui && existed) ui->StartStep();
}

// The chance comes from m_valueInt2 and the fee from m_valueInt: an event with m_valueInt 50 and
// m_valueInt2 80 opens the screen at $50 and 80%.
void UI_SynthesisUI::OpenFromStory(const GameEvent& e) { OpenUI(e.m_valueInt2, e.m_valueInt); }

void UI_SynthesisUI::OnDestroy() {
    // Covers a screen destroyed without being closed; after a normal close the bench is already
    // empty and this does nothing. Leaving HeldItems afterwards keeps it from holding a pointer to
    // a dead screen.
    ReturnAll();
    HeldItems::Remove(this);
    if (m_UI == this) m_UI = nullptr;
}

void UI_SynthesisUI::StartStep() {
    // Reads 0 until a synthesis has been paid for in this visit; ButtonSynthesizePress then sets
    // it to 1.
    GlobalCtrl::m_eventUIEndMode = 0;
    try {
        HeldItems::Add(this);
        // A drop anywhere on the bench part means tag 1 with index -1, which lets FinishDrag pick
        // the free slot.
        m_drag.Init(object(), m_imageDrag,
                    {{"PartSynthesisInfo", [](int) { return std::optional<SlotTarget>(SlotTarget{1, -1}); }}});
        m_drag.Reset();
        // Has to precede RefreshBag, or potions left from an earlier opening would be missing from
        // the icons drawn.
        ReturnAll();
        m_curSelItem = nullptr;
        m_curSelTag = m_curSelIndex = -1;
        RefreshStatic();
        RefreshBag();
        RefreshSelectInfo();
        RefreshSynthesisInfo();
    } catch (const std::exception& e) {
        // A failure during set-up shows its message and hides the screen instead of leaving it
        // half filled.
        Tip(e.what());
        GlobalCtrl::HideUI(object());
    }
}

// Each id is cleared once handed over, so repeated calls from opening, closing and destroying
// cannot return the same potion twice.
void UI_SynthesisUI::ReturnAll() {
    for (std::string& id : m_drugID) {
        if (id.empty()) continue;
        Player::AddItemToBag(id, false);
        id.clear();
    }
}

void UI_SynthesisUI::OnCloseUI() {
    // The drag ends first, because its source slot may change when the potions go back.
    m_drag.Reset();
    ReturnAll();
}

void UI_SynthesisUI::ButtonClosePress() {
    // Hiding goes first: OnCloseUI is what returns the bench potions, and the save should find
    // them in the bag.
    GlobalCtrl::HideUI(object());
    SaveLoadManager::Save(true);
}

void UI_SynthesisUI::PutBack() {
    // Puts copies in the bag while m_drugID stays as it is, so the bench is unchanged and each
    // potion briefly exists twice. The slots are remembered for TakeOut: with only the first bench
    // slot filled and bag slot 4 receiving it, m_putBackSlot becomes 4 and -1.
    for (size_t k = 0; k < 2; ++k) m_putBackSlot[k] = m_drugID[k].empty() ? -1 : Player::AddItemToBag(m_drugID[k], false);
}

void UI_SynthesisUI::TakeOut() {
    // Undoes PutBack by slot number alone, so the bag must not be rearranged between the two
    // calls. Resetting to -1 makes a second call harmless.
    for (int& slot : m_putBackSlot) {
        if (slot >= 0) Player::m_bagDrug[(size_t)slot].clear();
        slot = -1;
    }
}

// ---- texts and slots ----

void UI_SynthesisUI::RefreshStatic() {
    m_textTitle->SetText(L("药水合成", "藥水合成", "Synthesis"));
    m_textSynthesis->SetText(L("合成", "合成", "Synthesize"));
    m_textSubtitle[0]->SetText(L("合成费", "合成費", "Synthesis Fee"));
    m_textSubtitle[1]->SetText(L("药水", "藥水", "Potions"));
    m_textSubtitle[2]->SetText(L("成功率", "成功率", "Success Rate"));
    m_textAdd->SetText(L("添加", "添加", "Add"));
    m_textFee->SetText("$" + std::to_string(m_synthesisFee));
    m_textSuccessRate->SetText(std::to_string(m_successRate) + "%");
    items::ShowNpc(m_npc);
}

void UI_SynthesisUI::RefreshBag() {
    for (int i = 0; i < items::kSlotNum; ++i) {
        const std::string& id = Player::m_bagDrug[(size_t)i];
        items::ShowIcon(m_buttonBox[(size_t)i], SpriteOf(id));
        // Potions that cannot be combined are still drawn but not pressable, and neither are empty
        // slots.
        m_pressBox[(size_t)i]->SetInteractable(Combinable(id));
    }
}

void UI_SynthesisUI::RefreshSynthesisInfo() {
    for (size_t k = 0; k < 2; ++k) items::ShowIcon(m_imageSynthesis[k], SpriteOf(m_drugID[k]));
}

void UI_SynthesisUI::ButtonItemPress(int index) {
    // A click during a drag is dropped, since it would change the selection that FinishDrag uses
    // as the source.
    if (m_drag.m_isDragging || index < 0 || index >= items::kSlotNum) return;
    const std::string& id = Player::m_bagDrug[(size_t)index];
    if (!Combinable(id)) return;  // greyed: not offered
    m_curSelItem = Potion(id);
    m_curSelTag = 0;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

void UI_SynthesisUI::ButtonSynthesisBoxPress(int index) {
    if (m_drag.m_isDragging || index < 0 || index > 1) return;
    // An empty bench slot gives null here, which clears the info panel and leaves no slot marked.
    m_curSelItem = Potion(m_drugID[(size_t)index]);
    m_curSelTag = 1;
    m_curSelIndex = index;
    RefreshSelectInfo();
}

void UI_SynthesisUI::RefreshSelectInfo() {
    m_npc.money->SetText("$ " + GlobalCtrl::GetNumStr(Player::GetMoney()));
    // Both markers are cleared first, so when nothing is selected the early return below leaves
    // none behind.
    items::MarkSelection(m_imageSelTag, -1, nullptr);
    items::ShowInfo(m_info, m_curSelItem,
                    L("点击图标查看物品信息", "點擊圖標查看物品信息", "Click the icons to display the information."));
    // Add is offered only for a selection in the bag; once the potion is on the bench its tag is 1
    // and the button goes away.
    m_buttonAdd->object()->SetActive(m_curSelItem && m_curSelTag == 0 && m_curSelItem->m_canSynthesis);
    if (!m_curSelItem) return;
    const int i = m_curSelIndex;
    items::MarkSelection(m_imageSelTag, m_curSelTag, bench::SlotAt(m_curSelTag, i, m_buttonBox, m_imageSynthesis));
}

// ---- moving potions ----

bool UI_SynthesisUI::FinishDrag(int toTag, int toIndex) {
    // The current selection is the source. Each refusal returns before any potion moves, so
    // callers can simply redraw. Transfers between bag and bench, and within the bag, are swaps,
    // so whatever occupied the target ends up in the source slot.
    const int s = m_curSelTag, i = m_curSelIndex;
    auto& bag = Player::m_bagDrug;
    if (toTag == 1 && s == 0) {
        if (i < 0 || i >= items::kSlotNum || !Combinable(bag[(size_t)i])) return false;
        // No particular slot was named, so the first empty one is used: with slot 0 taken and slot
        // 1 free, the potion goes to 1. With both full there is no telling which to swap out.
        if (toIndex < 0) {
            if (m_drugID[0].empty()) toIndex = 0;
            else if (m_drugID[1].empty()) toIndex = 1;
            else return false;  // both full
        }
        if (toIndex > 1) return false;
        // With "a" in bag slot 7 and "b" on the bench, dropping on "b" leaves "b" in bag slot 7.
        // If the bench slot was empty, the bag slot becomes empty.
        std::swap(bag[(size_t)i], m_drugID[(size_t)toIndex]);
    } else if (toTag == 0 && s == 1) {
        // Swapping from an empty bench slot would pull a potion out of the bag instead of
        // returning one, so it is refused.
        if (i < 0 || i > 1 || toIndex < 0 || toIndex >= items::kSlotNum || m_drugID[(size_t)i].empty()) return false;
        // A potion that may not be combined keeps its bag slot.
        if (!bag[(size_t)toIndex].empty() && !Combinable(bag[(size_t)toIndex])) return false;
        std::swap(bag[(size_t)toIndex], m_drugID[(size_t)i]);
    } else if (toTag == 0 && s == 0) {
        // Dropping a potion on its own slot counts as no move. Displaced potions need no
        // Combinable test here because they stay in the bag.
        if (i < 0 || i >= items::kSlotNum || toIndex == i || toIndex < 0 || toIndex >= items::kSlotNum) return false;
        std::swap(bag[(size_t)i], bag[(size_t)toIndex]);
    } else if (toTag == 1 && s == 1) {
        if (toIndex < 0 || toIndex > 1) return false;
    } else {
        return false;
    }
    // The selection follows the potion, so the marker and the Add button are judged by its new
    // place.
    m_curSelTag = toTag;
    m_curSelIndex = toIndex;
    SoundManager::Play(SoundType::FinishDrag);
    return true;
}

void UI_SynthesisUI::ButtonAddPress() {
    if (m_drag.Busy() || !m_curSelItem || m_curSelTag != 0) return;
    // The result can be ignored: after a refusal the redraws below show the same state again.
    FinishDrag(1, -1);
    RefreshBag();
    RefreshSynthesisInfo();
    RefreshSelectInfo();
}

// ---- synthesising ----

bool UI_SynthesisUI::Succeeds(int roll, int rate) { return rate >= 100 || roll < rate; }

void UI_SynthesisUI::ButtonSynthesizePress() {
    if (m_drag.Busy()) return;
    if (m_drugID[0].empty() || m_drugID[1].empty()) {
        Tip(L("未添加药水", "未添加藥水", "Haven't added potions."));
        return;
    }
    if (Player::GetMoney() < m_synthesisFee) {
        Tip(L("钱不够", "錢不夠", "Don't have enough money."));
        return;
    }
    // The fee is taken before the roll, so a failed attempt costs it as well as both potions.
    Player::AddMoney(-m_synthesisFee);
    SoundManager::Play(SoundType::Synthesis);
    const int r = Player::GetRandomVal(0, 100);
    // The roll must be below the rate: at 30, a roll of 29 succeeds and 30 fails. A rate of 100 or
    // more passes whatever the roll.
    if (Succeeds(r, m_successRate)) {
        // Worked out while both ids are still on the bench, as each branch below overwrites them.
        const std::string product = Drug::GetSynthesisResult(m_drugID[0], m_drugID[1]);
        m_curSelItem = Potion(product);
        int slot = -1;
        // Only a product that cannot be combined again heads for the bag. A combinable one leaves
        // slot at -1, the same value as a failed add, so both cases share the branch that keeps
        // the product in bench slot 0 and frees slot 1.
        if (!Combinable(product)) {
            m_drugID = {"", ""};
            slot = Player::AddItemToBag(product, false);
        }
        if (slot >= 0) {
            m_curSelTag = 0;
            m_curSelIndex = slot;
            UIFXDisplayCtrl::Show(UIFXType::Synthesis, items::ScreenAt(m_buttonBox[(size_t)slot]));
        } else {
            // Ready for the next combination (or, with no room in the bag, kept here).
            m_drugID = {product, ""};
            m_curSelTag = 1;
            m_curSelIndex = 0;
            UIFXDisplayCtrl::Show(UIFXType::Synthesis, items::ScreenAt(m_imageSynthesis[0]));
        }
        // A product missing from the potion table is announced by its id, since it has no name to
        // show.
        const std::string name = m_curSelItem ? m_curSelItem->GetName() : product;
        Tip(L(("合成<" + name + ">").c_str(), ("合成<" + name + ">").c_str(), ("Get <" + name + ">").c_str()));
        GameTitle::CheckZarn(product);
    } else {
        Tip(L("合成失败", "合成失敗", "Failed."));
        m_drugID = {"", ""};
        // A bench selection refers to a potion that has just been lost, so it is dropped; one in
        // the bag is still valid.
        if (m_curSelTag == 1) m_curSelItem = nullptr;
    }
    RefreshBag();
    RefreshSynthesisInfo();
    RefreshSelectInfo();
    // Set after a failed roll too, but not when the attempt was refused for missing potions or
    // money.
    GlobalCtrl::m_eventUIEndMode = 1;
}

// ---- per frame and the drag ----

void UI_SynthesisUI::Update() {
    if (!IsCurrentUI() || !GlobalCtrl::m_listCanvasGroupHide.empty()) return;
    // Escape closes the screen only when no drag is under way; otherwise the frame carries on with
    // the drag.
    if (menus::TakeEscape(this) && !m_drag.Busy()) {
        ButtonClosePress();
        return;
    }
    MobileInput();
}

bool UI_SynthesisUI::StartHold(int tag, int index) {
    // Only the source slot is recorded at this point; the potion itself is looked up in BeginDrag.
    // A refused hold leaves the selection alone.
    if (!bench::CanHold(tag, index, m_buttonBox, m_pressBox, m_imageSynthesis)) return false;
    m_curSelTag = tag;
    m_curSelIndex = index;
    return true;
}

std::string UI_SynthesisUI::BeginDrag(int tag, int index) {
    m_curSelItem = Potion(tag == 1 ? m_drugID[(size_t)index] : Player::m_bagDrug[(size_t)index]);
    // Only the icon is hidden. The id stays in its slot until Drop, so an abandoned drag has
    // nothing to restore except the picture.
    bench::HideHeld(tag, index, m_buttonBox, m_imageSynthesis);
    RefreshSelectInfo();
    return m_curSelItem ? m_curSelItem->GetSpritePath() : "";
}

void UI_SynthesisUI::Drop(const std::optional<SlotTarget>& target) {
    // Without a target, or when FinishDrag refuses, nothing has moved and the redraws bring the
    // hidden icon back in its old slot.
    if (target) FinishDrag(target->tag, target->index);
    RefreshBag();
    RefreshSynthesisInfo();
    RefreshSelectInfo();
}
