/*
 * Builds the pause menu and ties what it offers to the hero's place. RefreshText runs from Start
 * on a new menu and from OpenUI on an existing one, setting the captions and switching the quit
 * button by InCity. The button handlers and Update ask InCity again where it matters, so the
 * choice follows the place at that moment and not at the last refresh. Help and settings open
 * while this menu stays as it is; continue and quit hide it.
 */
#include "game/screens/menus/UI_MenuUI.h"

#include "engine/core/Statics.h"
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/menus/UI_HelpUI.h"
#include "game/screens/menus/UI_SettingUI.h"

using engine::Object;

UI_MenuUI* UI_MenuUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_MenuUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_MenuUI", [] { return std::make_unique<UI_MenuUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/MenuUI", &UI_MenuUI::Create);
    return true;
}();

// No current place counts as outside a city, so quitting is refused then too.
bool InCity() { return Player::m_curPlace && Player::m_curPlace->m_type == PlaceType::City; }
}  // namespace

Object* UI_MenuUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("MenuUI", 20, parent);
    auto* s = root->AddComponent<UI_MenuUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.55f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {720, 820});
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "", 52, {0, 330}, {600, 80}, TextAnchor::MiddleCenter, menus::kGold);
    // The four buttons stand 120 apart and are 96 high, which leaves 24 between them.
    UI_MyButton* cont = menus::MakeButton("ButtonContinue", pt, "", {0, 190}, {440, 96}, 38);
    UI_MyButton* help = menus::MakeButton("ButtonHelp", pt, "", {0, 70}, {440, 96}, 38);
    UI_MyButton* setting = menus::MakeButton("ButtonSetting", pt, "", {0, -50}, {440, 96}, 38);
    UI_MyButton* quit = menus::MakeButton("ButtonQuit", pt, "", {0, -170}, {440, 96}, 38);
    s->m_textContinue = menus::LabelOf(cont);
    s->m_textHelp = menus::LabelOf(help);
    s->m_textSetting = menus::LabelOf(setting);
    s->m_textQuit = menus::LabelOf(quit);
    // Kept besides its label because RefreshText also has to switch the button itself on and off.
    s->m_buttonQuit = quit;
    s->m_textTips = menus::MakeText("TextTips", pt, "", 28, {0, -300}, {640, 90}, TextAnchor::MiddleCenter, menus::kMuted);
    cont->onClick.AddListener([s] { s->ButtonContinuePress(); });
    help->onClick.AddListener([s] { s->ButtonHelpPress(); });
    setting->onClick.AddListener([s] { s->ButtonSettingPress(); });
    quit->onClick.AddListener([s] { s->ButtonQuitPress(); });
    return root;
}

void UI_MenuUI::OpenUI() {
    // Must be read before Open, which is handed m_UI. It tells an existing menu, whose Start will
    // not run again, from a new one.
    bool existed = m_UI != nullptr;
    if (UI_MenuUI* ui = UI_Base::Open(m_UI, "MenuUI", true); ui && existed) ui->RefreshText();
}

void UI_MenuUI::OnDestroy() {
    // Only the instance that m_UI points to may clear it.
    if (m_UI == this) m_UI = nullptr;
}

void UI_MenuUI::RefreshText() {
    m_textTitle->SetText(GlobalCtrl::Lang3("菜单", "菜單", "Menu"));
    m_textHelp->SetText(GlobalCtrl::Lang3("帮助文档", "幫助文檔", "Help"));
    m_textSetting->SetText(GlobalCtrl::Lang3("设置", "設置", "Settings"));
    m_textContinue->SetText(GlobalCtrl::Lang3("继续", "繼續", "Continue"));
    m_textQuit->SetText(GlobalCtrl::Lang3("退出", "退出", "Quit"));
    const bool city = InCity();
    m_buttonQuit->SetInteractable(city);
    // The label is coloured by hand to match the button's state, and set both ways because the
    // menu may be reopened in a different place.
    m_textQuit->color = city ? menus::kCream : menus::kMuted;
    m_textTips->SetText(city ? GlobalCtrl::Lang3("提示: 点击退出会自动保存", "提示: 點擊退出會自動保存",
                                                 "Tips: It will automatically save when press quit.")
                             : GlobalCtrl::Lang3("无法在野外退出游戏和保存", "無法在野外退出遊戲和保存",
                                                 "Can not quit and save in the field."));
}

void UI_MenuUI::ButtonContinuePress() { GlobalCtrl::HideUI(object()); }

void UI_MenuUI::ButtonHelpPress() { UI_HelpUI::OpenUI(); }

void UI_MenuUI::ButtonSettingPress() { UI_SettingUI::OpenUI(); }

void UI_MenuUI::ButtonQuitPress() {
    if (!InCity()) return;  // the button is off there; a key never reaches this
    // Hidden before the quit begins, so nothing here uses this object after the call that leaves
    // the game.
    GlobalCtrl::HideUI(object());
    Player::QuitToStartMenu(true);
}

// Escape depends on the place: in a city it quits to the start screen just as the quit button
// does, elsewhere it closes the menu and play goes on.
void UI_MenuUI::Update() {
    if (!menus::TakeEscape(this)) return;
    if (InCity()) ButtonQuitPress();
    else ButtonContinuePress();
}
