/*
 * Builds the settings screen and keeps it in step with the static fields of GameSetting, which
 * hold the actual values. Opening copies those fields into the widgets without raising change
 * events; after that each change by the player runs a handler that stores the value at once, and
 * some handlers also apply it right away, as for music and frame rate. Closing, by button or
 * Escape, calls SaveSetting and then refreshes the game UI.
 */
#include "game/screens/menus/UI_SettingUI.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "game/core/FPSCtrl.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/hero/UI_GameUI.h"
#include "game/hero/UI_XBoxUI.h"
#include "game/screens/menus/MenuLayout.h"

using engine::Object;

// Null while the screen does not exist; OpenUI uses this to recognise a first opening.
UI_SettingUI* UI_SettingUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_SettingUI::m_UI);

// Runs during static initialisation, so the template is known by the time a screen can be opened.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_SettingUI", [] { return std::make_unique<UI_SettingUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/SettingUI", &UI_SettingUI::Create);
    return true;
}();

// These give the grid of the panel. The column origins come to -700 / 2 - 40 = -390 on the left
// and 700 / 2 + 60 = 410 on the right, and each row lies 100 below the one before.
constexpr float kColumn = 700, kRow = 100;

// The index of the first option that is on, or `keep` when none is.
int OnIndex(const std::array<engine::Toggle*, 3>& options, int keep) {
    for (int i = 0; i < 3; ++i)
        if (options[i] && options[i]->isOn()) return i;
    // A switch from one option to another can raise an event for each of the two toggles. If one
    // arrives while no option is on, the stored index survives until the next: going from 0 to 2
    // may read 0 first and then 2, but never an index outside the group.
    return keep;
}

// A damaged file's index is shown (and from then on kept) as the nearest option.
int ShownIndex(int& setting) {
    // A stored 7 becomes 2 and a stored -1 becomes 0. Unclamped, no option would match the index
    // and SetGroup would show the whole group as off.
    setting = std::clamp(setting, 0, 2);
    return setting;
}

// Events stay silent here because a handler that ran while the group is half set could write a
// wrong index back into GameSetting.
void SetGroup(const std::array<engine::Toggle*, 3>& options, int index) {
    for (int i = 0; i < 3; ++i)
        if (options[i]) options[i]->SetIsOnWithoutNotify(i == index);
}

// A caption at the left of a row, and three options side by side in one group after it.
engine::Text* MakeGroupRow(engine::Transform* parent, const std::string& name, float x, float y,
                           std::array<engine::Toggle*, 3>& toggles, std::array<engine::Text*, 3>* labels) {
    // Everything in the row is placed from x: with x = -390 the caption is at -540 and the options
    // are at -280, -110 and 60. Their step of 170 equals the width passed for each option.
    engine::Text* caption =
        menus::MakeText("Text" + name, parent, "", 30, {x - 150, y}, {300, 60}, engine::TextAnchor::MiddleLeft);
    // The group object only ties the options together. They are children of the panel, like the
    // caption, so their positions are measured from the panel.
    Object* groupObj = Object::Create("Group" + name, parent);
    groupObj->AddComponent<engine::RectTransform>();
    auto* group = groupObj->AddComponent<engine::ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        UI_MyToggle* t =
            menus::MakeLabelledToggle("Toggle" + name + std::to_string(i), parent, "", {x + 110 + i * 170.0f, y}, 170, group);
        toggles[i] = t;
        // Labels may be null when the caller has no use for the option captions.
        if (labels) (*labels)[i] = menus::LabelOf(t);
    }
    return caption;
}
}  // namespace

Object* UI_SettingUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("SettingUI", 25, parent);
    auto* s = root->AddComponent<UI_SettingUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.6f);
    // Opaque: it opens over the pause menu, which stays open beneath it.
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1600, 960}, menus::kPlateOpaque);
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "", 50, {0, 410}, {600, 80}, TextAnchor::MiddleCenter, menus::kGold);

    // Left column: music, sound, and the four three-option groups.
    const float left = -kColumn / 2 - 40, right = kColumn / 2 + 60;
    // The running height of the next row. The left column's six rows come out at 290, 190, 90,
    // -10, -110 and -210; the right column starts again at 290 and its five rows end at -110.
    float y = 290;
    s->m_textBGM = menus::MakeText("TextBGM", pt, "", 30, {left - 150, y}, {300, 60}, TextAnchor::MiddleLeft);
    s->m_toggleBGM = menus::MakeToggle("ToggleBGM", pt, {left + 30, y});
    s->m_sliderBGM = menus::MakeSlider("SliderBGM", pt, {left + 290, y}, {400, 56});
    y -= kRow;
    s->m_textSound = menus::MakeText("TextSound", pt, "", 30, {left - 150, y}, {300, 60}, TextAnchor::MiddleLeft);
    s->m_toggleSound = menus::MakeToggle("ToggleSound", pt, {left + 30, y});
    s->m_sliderSound = menus::MakeSlider("SliderSound", pt, {left + 290, y}, {400, 56});
    y -= kRow;
    s->m_textVerticalRotation =
        MakeGroupRow(pt, "VerticalRotation", left, y, s->m_toggleVerticalRotation, &s->m_textVerticalRotationOption);
    y -= kRow;
    s->m_textHorizontalRotation = MakeGroupRow(pt, "HorizontalRotation", left, y, s->m_toggleHorizontalRotation,
                                               &s->m_textHorizontalRotationOption);
    y -= kRow;
    s->m_textAttackButton =
        MakeGroupRow(pt, "AttackButton", left, y, s->m_toggleAttackButton, &s->m_textAttackButtonOption);
    y -= kRow;
    // These captions read the same in every language, so they are written once here and need no
    // field for RefreshText to fill. Their order has to match the index kept in m_frameRate.
    std::array<Text*, 3> rates{};
    s->m_textFrameRate = MakeGroupRow(pt, "FrameRate", left, y, s->m_toggleFrameRate, &rates);
    rates[0]->SetText("50");
    rates[1]->SetText("60");
    rates[2]->SetText("VSync");

    // Right column: the single switches.
    struct Switch {
        // The entries point at the component's own pointer fields, so the loop below can store
        // each new widget straight into its field.
        const char* name;
        Text** text;
        Toggle** toggle;
    };
    // The order of the entries is the order of the rows from top to bottom.
    const Switch switches[] = {
        {"ShowFPS", &s->m_textShowFPS, &s->m_toggleShowFPS},
        {"RightScreen", &s->m_textRightScreen, &s->m_toggleRightScreen},
        {"FixedRocker", &s->m_textFixedRocker, &s->m_toggleFixedRocker},
        {"FixedMinimap", &s->m_textFixedMinimap, &s->m_toggleFixedMinimap},
        {"XBoxController", &s->m_textXBoxController, &s->m_toggleXBoxController},
    };
    y = 290;
    for (const Switch& sw : switches) {
        *sw.text = menus::MakeText(std::string("Text") + sw.name, pt, "", 30, {right - 40, y}, {420, 60},
                                   TextAnchor::MiddleLeft);
        *sw.toggle = menus::MakeToggle(std::string("Toggle") + sw.name, pt, {right + 260, y});
        y -= kRow;
    }

    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "", {0, -400}, {360, 90}, 36, SoundType::ButtonCancelPress);
    s->m_textClose = menus::LabelOf(close);
    close->onClick.AddListener([s] { s->ButtonClosePress(); });

    // The listeners drop the event's value because each handler reads its widget. They are
    // attached once all widgets exist, so no handler can meet a field that is still null.
    s->m_toggleBGM->onValueChanged.AddListener([s](bool) { s->ToggleBGMChange(); });
    s->m_sliderBGM->onValueChanged.AddListener([s](float) { s->SliderBGMChange(); });
    s->m_toggleSound->onValueChanged.AddListener([s](bool) { s->ToggleSoundChange(); });
    s->m_sliderSound->onValueChanged.AddListener([s](float) { s->SliderSoundChange(); });
    // All three options of a group share one handler, and the option's number is not captured:
    // OnIndex searches the group for the one that is on.
    for (int i = 0; i < 3; ++i) {
        s->m_toggleVerticalRotation[i]->onValueChanged.AddListener([s](bool) { s->ToggleVerticalRotationChange(); });
        s->m_toggleHorizontalRotation[i]->onValueChanged.AddListener([s](bool) { s->ToggleHorizontalRotationChange(); });
        s->m_toggleAttackButton[i]->onValueChanged.AddListener([s](bool) { s->ToggleAttackButtonChange(); });
        s->m_toggleFrameRate[i]->onValueChanged.AddListener([s](bool) { s->ToggleFrameRateChange(); });
    }
    s->m_toggleShowFPS->onValueChanged.AddListener([s](bool) { s->ToggleShowFPSChange(); });
    s->m_toggleRightScreen->onValueChanged.AddListener([s](bool) { s->ToggleRightScreenChange(); });
    s->m_toggleFixedRocker->onValueChanged.AddListener([s](bool) { s->ToggleFixedRockerChange(); });
    s->m_toggleFixedMinimap->onValueChanged.AddListener([s](bool) { s->ToggleFixedMinimapChange(); });
    s->m_toggleXBoxController->onValueChanged.AddListener([s](bool) { s->ToggleXBoxControllerChange(); });
    return root;
}

void UI_SettingUI::OpenUI() {
    // This must be read before Open, which may fill the pointer. A first opening is filled by
    // Start; a screen that already exists does not start again, so its texts and values are
    // renewed here and follow changes made since the last opening.
    bool existed = m_UI != nullptr;
    if (UI_SettingUI* ui = UI_Base::Open(m_UI, "SettingUI", false); ui && existed) {
        ui->RefreshText();
        ui->UpdateSettingToUI();
    }
}

void UI_SettingUI::Start() {
    RefreshText();
    UpdateSettingToUI();
}

void UI_SettingUI::OnDestroy() {
    // Only the screen that the pointer names may clear it, so a newer one is left alone.
    if (m_UI == this) m_UI = nullptr;
}

void UI_SettingUI::RefreshText() {
    const auto L = GlobalCtrl::Lang3;
    m_textTitle->SetText(L("设置", "設置", "Settings"));
    m_textClose->SetText(L("关闭", "關閉", "Close"));
    m_textBGM->SetText(L("背景音乐", "背景音樂", "BGM"));
    m_textSound->SetText(L("音效", "音效", "Sound"));
    m_textVerticalRotation->SetText(L("镜头灵敏度(垂直)", "鏡頭靈敏度(垂直)", "Camera Rotation(V)"));
    m_textHorizontalRotation->SetText(L("镜头灵敏度(水平)", "鏡頭靈敏度(水平)", "Camera Rotation(H)"));
    // The rows follow the option index and the columns follow the argument order of Lang3:
    // simplified Chinese, traditional Chinese, English. Row 2 is therefore High for a stored
    // rotation of 2.
    const char* levels[3][3] = {{"低", "低", "Low"}, {"中", "中", "Mid"}, {"高", "高", "High"}};
    const char* sides[3][3] = {{"偏左", "偏左", "Left"}, {"默认", "默認", "Mid"}, {"偏右", "偏右", "Right"}};
    for (int i = 0; i < 3; ++i) {
        m_textVerticalRotationOption[i]->SetText(L(levels[i][0], levels[i][1], levels[i][2]));
        m_textHorizontalRotationOption[i]->SetText(L(levels[i][0], levels[i][1], levels[i][2]));
        m_textAttackButtonOption[i]->SetText(L(sides[i][0], sides[i][1], sides[i][2]));
    }
    m_textShowFPS->SetText(L("显示帧率(测试)", "顯示幀率(測試)", "Show FPS(Test)"));
    m_textRightScreen->SetText(L("屏幕右转", "屏幕右轉", "Landscape Right"));
    m_textAttackButton->SetText(L("攻击按钮位置", "攻擊按鈕位置", "Attack Button Position"));
    m_textFixedRocker->SetText(L("固定摇杆", "固定搖桿", "Fixed Rocker"));
    m_textFixedMinimap->SetText(L("固定小地图", "固定小地圖", "Fixed Minimap"));
    m_textFrameRate->SetText(L("游戏帧率", "遊戲幀率", "Frame Rate"));
    m_textXBoxController->SetText(L("启用XBox手柄", "啟用XBox手柄", "XBox Controller"));
}

// Every value is set without notifying. Otherwise merely opening this screen would run the
// handlers, and one with the controller switched on would open the controller screen too.
void UI_SettingUI::UpdateSettingToUI() {
    m_toggleBGM->SetIsOnWithoutNotify(GameSetting::m_checkBGM);
    m_sliderBGM->SetValueWithoutNotify(GameSetting::m_volumeBGM);
    m_toggleSound->SetIsOnWithoutNotify(GameSetting::m_checkSound);
    m_sliderSound->SetValueWithoutNotify(GameSetting::m_volumeSound);
    // ShownIndex takes the setting by reference, so these four lines may also correct the stored
    // values.
    SetGroup(m_toggleVerticalRotation, ShownIndex(GameSetting::m_verticalRotation));
    SetGroup(m_toggleHorizontalRotation, ShownIndex(GameSetting::m_horizontalRotation));
    SetGroup(m_toggleAttackButton, ShownIndex(GameSetting::m_rightDownPos));
    SetGroup(m_toggleFrameRate, ShownIndex(GameSetting::m_frameRate));
    m_toggleShowFPS->SetIsOnWithoutNotify(GameSetting::m_showFPS);
    m_toggleRightScreen->SetIsOnWithoutNotify(GameSetting::m_rightScreen);
    m_toggleFixedRocker->SetIsOnWithoutNotify(GameSetting::m_fixedRocker);
    m_toggleFixedMinimap->SetIsOnWithoutNotify(GameSetting::m_fixedMiniMap);
    m_toggleXBoxController->SetIsOnWithoutNotify(GameSetting::m_xboxController);
}

// The save comes first, with all handlers' values already stored. The refresh of the game UI comes
// last; the rocker, minimap and attack-button handlers only store their choice and rely on this
// call for anything further.
void UI_SettingUI::ButtonClosePress() {
    GameSetting::SaveSetting();
    GlobalCtrl::HideUI(object());
    UI_GameUI::RefreshStatic();
}

void UI_SettingUI::ToggleBGMChange() {
    GameSetting::m_checkBGM = m_toggleBGM->isOn();
    // The call takes no argument, so the flag has to be stored before it.
    BGMManager::UpdatePlayBGM();
}

void UI_SettingUI::SliderBGMChange() {
    GameSetting::m_volumeBGM = m_sliderBGM->value();
    // The volume is kept even when no music source exists; when there is one, the player hears
    // each move of the slider.
    if (BGMManager::m_instance && BGMManager::m_instance->m_source)
        BGMManager::m_instance->m_source->SetVolume(GameSetting::m_volumeBGM);
}

// The sound switch and its slider only store their values; unlike the music, nothing that is
// already playing is touched from here.
void UI_SettingUI::ToggleSoundChange() { GameSetting::m_checkSound = m_toggleSound->isOn(); }

void UI_SettingUI::SliderSoundChange() { GameSetting::m_volumeSound = m_sliderSound->value(); }

void UI_SettingUI::ToggleVerticalRotationChange() {
    // The current value goes in as the fallback, so an event that finds no option on changes
    // nothing.
    GameSetting::m_verticalRotation = OnIndex(m_toggleVerticalRotation, GameSetting::m_verticalRotation);
}

void UI_SettingUI::ToggleHorizontalRotationChange() {
    GameSetting::m_horizontalRotation = OnIndex(m_toggleHorizontalRotation, GameSetting::m_horizontalRotation);
}

void UI_SettingUI::ToggleAttackButtonChange() {
    GameSetting::m_rightDownPos = OnIndex(m_toggleAttackButton, GameSetting::m_rightDownPos);
}

void UI_SettingUI::ToggleFrameRateChange() {
    GameSetting::m_frameRate = OnIndex(m_toggleFrameRate, GameSetting::m_frameRate);
    // The new index must be stored first, because the refresh is given no value. One switch may
    // bring it here twice, once for each toggle that changes.
    GameSetting::RefreshFrameRate();
}

void UI_SettingUI::ToggleShowFPSChange() {
    // The display gets the state as an argument, so it does not depend on the field stored after
    // it.
    FPSCtrl::SetShow(m_toggleShowFPS->isOn());
    GameSetting::m_showFPS = m_toggleShowFPS->isOn();
}

// A desktop window has no orientation to turn: only the setting is kept.
void UI_SettingUI::ToggleRightScreenChange() { GameSetting::m_rightScreen = m_toggleRightScreen->isOn(); }

void UI_SettingUI::ToggleFixedRockerChange() { GameSetting::m_fixedRocker = m_toggleFixedRocker->isOn(); }

void UI_SettingUI::ToggleFixedMinimapChange() { GameSetting::m_fixedMiniMap = m_toggleFixedMinimap->isOn(); }

void UI_SettingUI::ToggleXBoxControllerChange() {
    GameSetting::m_xboxController = m_toggleXBoxController->isOn();
    // The controller screen opens only when the switch goes on; switching off just stores the
    // value.
    if (GameSetting::m_xboxController) UI_XBoxUI::OpenUI();
}

void UI_SettingUI::Update() {
    // Escape takes the button's path, so leaving by key saves the settings as well.
    if (menus::TakeEscape(this)) ButtonClosePress();
}
