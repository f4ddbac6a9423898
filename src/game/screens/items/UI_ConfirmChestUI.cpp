/*
 * Asks whether to pick up a chest's item, or takes it at once when Player::m_jumpChestUI is set.
 * OpenUI keeps the chest in a weak reference, and both ways go through PickUp, which puts the item
 * into the bag and recycles the chest. The direct way runs the item's pick events inside PickUp;
 * the OK button runs them after hiding the screen, from the id kept in m_pickedID. Mouse, Escape
 * and pad input all end in ButtonOKPress or ButtonClosePress.
 */
#include "game/screens/items/UI_ConfirmChestUI.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "game/content/CommonItem.h"
#include "game/content/Equipment.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/world/BoxCtrl.h"

using engine::Object;
using engine::TextAnchor;
using engine::Transform;
namespace ui = engine::ui;

engine::Weak<BoxCtrl> UI_ConfirmChestUI::m_boxCtrl;
UI_ConfirmChestUI* UI_ConfirmChestUI::m_UI = nullptr;
std::string UI_ConfirmChestUI::m_pickedID;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics =
    engine::Statics::Keep(UI_ConfirmChestUI::m_boxCtrl, UI_ConfirmChestUI::m_UI, UI_ConfirmChestUI::m_pickedID);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_ConfirmChestUI", [] { return std::make_unique<UI_ConfirmChestUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/ConfirmChestUI", &UI_ConfirmChestUI::Create);
    return true;
}();

constexpr int kPadButtonA = engine::JoystickButton(0);  // B is the next one

void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

// Does nothing for an id that is not in m_dicEquipment or whose entry is null.
void RunPickEvents(const std::string& itemID) {
    if (auto it = GlobalCtrl::m_dicEquipment.find(itemID); it != GlobalCtrl::m_dicEquipment.end() && it->second)
        it->second->ExecutePickEC();
}

// A round pad-button badge beside a button.
Object* MakePadHint(const std::string& name, Transform* parent, const std::string& letter, engine::Vector2 pos,
                    engine::Color color) {
    engine::Image* back = ui::CreateImage(name, parent, pos, {46, 46}, color);
    // The badge overlaps its button: at x -250 and 46 wide it reaches to -227, while the OK button
    // starts at -265. Without this it would catch clicks meant for the button.
    back->raycastTarget = false;
    menus::MakeText("Text", &back->transform(), letter, 28, {0, 0}, {46, 46});
    return back->object();
}
}  // namespace

Object* UI_ConfirmChestUI::Create(Transform* parent) {
    Object* root = menus::MakeScreenRoot("ConfirmChestUI", 25, parent);
    auto* s = root->AddComponent<UI_ConfirmChestUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.5f);
    engine::Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {620, 900});
    Transform* pt = &panel->transform();
    engine::Image* part = ui::CreateImage("PartInfo", pt, {0, 90}, {560, 660}, items::kPart);
    s->m_info = items::MakeInfoPanel(&part->transform(), {0, 0}, {540, 660});
    s->m_imageSelect = s->m_info.picture;
    s->m_textSelectName = s->m_info.name;
    s->m_textSelectRare = s->m_info.rare;
    s->m_textSelectPrice = s->m_info.price;
    s->m_textSelectDescription = s->m_info.description;
    // Has no press sound of its own, because ButtonOKPress plays one only when the pick-up
    // succeeds.
    UI_MyButton* ok = menus::MakeButton("ButtonOK", pt, "", {-140, -300}, {250, 80}, 34, SoundType::None);
    UI_MyButton* cancel = menus::MakeButton("ButtonCancel", pt, "", {140, -300}, {250, 80}, 34, SoundType::ButtonCancelPress);
    s->m_textOK = menus::LabelOf(ok);
    s->m_textCancel = menus::LabelOf(cancel);
    ok->onClick.AddListener([s] { s->ButtonOKPress(); });
    cancel->onClick.AddListener([s] { s->ButtonClosePress(); });
    s->m_partXBox[0] = MakePadHint("PartXBoxA", pt, "A", {-250, -300}, engine::Color(0.24f, 0.62f, 0.3f, 1));
    s->m_partXBox[1] = MakePadHint("PartXBoxB", pt, "B", {30, -300}, engine::Color(0.72f, 0.24f, 0.22f, 1));
    UI_MyToggle* toggle = menus::MakeLabelledToggle("ToggleJumpUI", pt, "", {0, -385}, 520);
    s->m_toggleJumpUI = toggle;
    s->m_textJumpUI = menus::LabelOf(toggle);
    return root;
}

void UI_ConfirmChestUI::OpenUI(BoxCtrl* boxCtrl) {
    m_boxCtrl.Reset(boxCtrl);
    // The direct way opens no screen. A null chest or one whose object is inactive is passed over
    // silently.
    if (Player::m_jumpChestUI) {
        if (boxCtrl && boxCtrl->object()->activeSelf()) PickUp(true);
        return;
    }
    // Read before Open, so it tells whether the screen was there already. Its Start has then had
    // its turn, and StartStep is called by hand to show the new chest's item.
    const bool existed = m_UI != nullptr;
    if (UI_ConfirmChestUI* ui = UI_Base::Open(m_UI, "ConfirmChestUI", true); ui && existed) ui->StartStep();
}

bool UI_ConfirmChestUI::PickUp(bool jumpUI) {
    // The chest can disappear while the question is open, so the weak reference is checked again
    // at the moment of taking.
    BoxCtrl* box = m_boxCtrl.Get();
    if (!box) return false;
    // In a room the host, or the member whose chest it is, takes it; the others are refused
    // before anything changes.
    if (!box->CanPickUp()) {
        Tip(GlobalCtrl::Lang3("只有主机玩家可以捡起物品", "只有主機玩家可以撿起物品", "Only the host player can pick up items."));
        return false;
    }
    // Recycling hands the chest back to its pool (or destroys it in a room): keep the id.
    const std::string itemID = box->m_itemID;
    // A negative result means the bag did not take the item. The chest then stays in the world and
    // in the list, and can be tried again.
    if (Player::AddItemToBag(itemID, false) < 0) return false;
    auto& list = GlobalCtrl::m_listBoxCtrl;
    // The chest leaves the shared list before it is recycled, so the list keeps no pointer to a
    // chest that is pooled or destroyed.
    list.erase(std::remove(list.begin(), list.end(), box), list.end());
    box->Recycle();
    // With the reference cleared, a second OK press finds no chest and cannot add the item twice.
    m_boxCtrl.Reset(nullptr);
    m_pickedID = itemID;
    // Only the direct way runs the events and shows the tip here. ButtonOKPress passes false and
    // runs the events itself once the screen is hidden.
    if (jumpUI) {
        RunPickEvents(itemID);
        const CommonItem* item = GlobalCtrl::GetCommonItem(itemID);
        Tip("已捡起<" + (item ? item->GetName() : itemID) + ">");
    }
    return true;
}

void UI_ConfirmChestUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_ConfirmChestUI::StartStep() {
    for (Object* hint : m_partXBox)
        if (hint) hint->SetActive(GameSetting::m_xboxController);
    m_textOK->SetText(GlobalCtrl::Lang3("捡起", "撿起", "Pick up"));
    m_textCancel->SetText(GlobalCtrl::Lang3("取消", "取消", "Cancel"));
    m_textJumpUI->SetText(GlobalCtrl::Lang3("以后直接捡起，不再询问", "以後直接撿起，不再詢問", "Always pick up, don't ask again"));
    BoxCtrl* box = m_boxCtrl.Get();
    // A chest that is already gone gives a null item.
    items::ShowInfo(m_info, box ? GlobalCtrl::GetCommonItem(box->m_itemID) : nullptr, "");
}

void UI_ConfirmChestUI::TakeToggle() {
    // Only ever switches the question off: an unticked toggle leaves the setting as it was. It is
    // read on cancel as well as after a successful pick-up.
    if (m_toggleJumpUI && m_toggleJumpUI->isOn()) Player::m_jumpChestUI = true;
}

void UI_ConfirmChestUI::ButtonOKPress() {
    // A refused pick-up leaves the screen open and the toggle unread, so the player can retry or
    // cancel.
    if (!PickUp(false)) return;
    SoundManager::Play(SoundType::FinishDrag);
    GlobalCtrl::HideUI(object());
    TakeToggle();
    // The chest reference is empty by now, so the id comes from m_pickedID, which PickUp has just
    // set.
    RunPickEvents(m_pickedID);
}

void UI_ConfirmChestUI::ButtonClosePress() {
    TakeToggle();
    GlobalCtrl::HideUI(object());
}

void UI_ConfirmChestUI::Update() {
    // Returns after closing, so a pad button released in the same frame is not handled as well.
    if (menus::TakeEscape(this)) {
        ButtonClosePress();
        return;
    }
    if (!GameSetting::m_xboxController || !IsCurrentUI()) return;
    // B is tested first, so releasing A and B in the same frame closes without taking the item.
    // The pad calls the handlers directly, past the buttons' onClick, and plays its own press
    // sound.
    if (engine::Input::GetKeyUp(kPadButtonA + 1)) {
        SoundManager::Play(SoundType::ButtonPress);
        ButtonClosePress();
    } else if (engine::Input::GetKeyUp(kPadButtonA)) {
        SoundManager::Play(SoundType::ButtonPress);
        ButtonOKPress();
    }
}
