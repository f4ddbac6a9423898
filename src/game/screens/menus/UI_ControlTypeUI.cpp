/*
 * Offers three exclusive options for GameSetting::m_controlType and writes the chosen one back on
 * closing. The index of an option is the stored value itself, so reordering the toggles would
 * change the meaning of saved settings. Switching a toggle stores nothing yet; ButtonClosePress
 * does that, and Escape goes through it too, so it also keeps the choice.
 */
#include "game/screens/menus/UI_ControlTypeUI.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"

using engine::Object;

UI_ControlTypeUI* UI_ControlTypeUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_ControlTypeUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_ControlTypeUI", [] { return std::make_unique<UI_ControlTypeUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/ControlTypeUI", &UI_ControlTypeUI::Create);
    return true;
}();
}  // namespace

Object* UI_ControlTypeUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("ControlTypeUI", 25, parent);
    auto* s = root->AddComponent<UI_ControlTypeUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.6f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1240, 700});
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "", 50, {0, 280}, {600, 80}, TextAnchor::MiddleCenter, menus::kGold);
    Object* groupObj = Object::Create("GroupOption", pt);
    groupObj->AddComponent<RectTransform>();
    // The toggles share this group, which makes them one choice instead of three switches.
    auto* group = groupObj->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        UI_MyToggle* t = menus::MakeLabelledToggle("ToggleOption" + std::to_string(i), pt, "",
                                                   {0, 150 - i * 140.0f}, 1080, group);
        s->m_toggleOption[i] = t;
        s->m_textOption[i] = menus::LabelOf(t);
        s->m_textOption[i]->fontSize = 28;
        // Rows lie at 150, 10 and -130, which is 140 apart, so a label box 120 high leaves 20
        // before the next row.
        RectTransform::Of(s->m_textOption[i]->object())->SetSizeDelta({1000, 120});
    }
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "", {0, -270}, {360, 90}, 36, SoundType::ButtonCancelPress);
    s->m_textClose = menus::LabelOf(close);
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    return root;
}

void UI_ControlTypeUI::OpenUI() {
    bool existed = m_UI != nullptr;
    // Start doubles as the refresh of a box that already exists.
    if (UI_ControlTypeUI* ui = UI_Base::Open(m_UI, "ControlTypeUI", false); ui && existed) ui->Start();
}

void UI_ControlTypeUI::Start() {
    m_textTitle->SetText(GlobalCtrl::Lang3("战斗方式", "戰鬥方式", "Control Type"));
    m_textClose->SetText(GlobalCtrl::Lang3("关闭", "關閉", "Close"));
    m_textOption[0]->SetText(GlobalCtrl::Lang3("每次进入副本前选择", "每次進入副本前選擇", "Select before you enter fields."));
    m_textOption[1]->SetText(Player::GetCareerDescriptionManual());
    m_textOption[2]->SetText(Player::GetCareerDescriptionAuto());
    // A damaged file's value shows as the nearest option and is what closing keeps.
    const int type = std::clamp(GameSetting::m_controlType, 0, 2);
    // Each toggle is set, on or off, so a reused box loses its former selection. A stored 7 is
    // clamped to 2 and lights the last option; a stored -1 lights the first.
    for (int i = 0; i < 3; ++i) m_toggleOption[i]->SetIsOnWithoutNotify(i == type);
}

void UI_ControlTypeUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_ControlTypeUI::ButtonClosePress() {
    // The first toggle found on wins. If none were on, the setting would keep its old value.
    for (int i = 0; i < 3; ++i)
        if (m_toggleOption[i]->isOn()) {
            GameSetting::m_controlType = i;
            break;
        }
    // SaveSetting takes no argument, so the new value has to be in GameSetting before this call.
    GameSetting::SaveSetting();
    GlobalCtrl::HideUI(object());
}

void UI_ControlTypeUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
