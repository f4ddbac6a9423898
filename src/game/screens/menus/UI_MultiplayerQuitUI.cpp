/*
 * Puts a small two-button panel over the running room game and handles its two answers. Create
 * leaves the labels empty and RefreshStatic fills them, called from Start for a new screen and
 * from OpenUI for one that already existed. Ending the game drops the room connection and then
 * loads the home place in single play, while cancelling just hides the panel. The static m_UI
 * holds the current instance between openings.
 */
#include "game/screens/menus/UI_MultiplayerQuitUI.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/net/RoomClient.h"
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/travel/UI_LoadingUI.h"

using engine::Object;

UI_MultiplayerQuitUI* UI_MultiplayerQuitUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_MultiplayerQuitUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_MultiplayerQuitUI", [] { return std::make_unique<UI_MultiplayerQuitUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/MultiplayerQuitUI", &UI_MultiplayerQuitUI::Create);
    return true;
}();
}  // namespace

Object* UI_MultiplayerQuitUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("MultiplayerQuitUI", 20, parent);
    auto* s = root->AddComponent<UI_MultiplayerQuitUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.45f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {720, 560});
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "", 52, {0, 190}, {600, 80}, TextAnchor::MiddleCenter, menus::kGold);
    UI_MyButton* end = menus::MakeButton("ButtonEnd", pt, "", {0, 40}, {520, 104}, 38);
    UI_MyButton* cancel = menus::MakeButton("ButtonCancel", pt, "", {0, -110}, {520, 104}, 38);
    s->m_textEnd = menus::LabelOf(end);
    s->m_textCancel = menus::LabelOf(cancel);
    // The captured s is the component on the same root that holds both buttons.
    end->onClick.AddListener([s] { s->ButtonEndPress(); });
    cancel->onClick.AddListener([s] { s->ButtonCancelPress(); });
    return root;
}

void UI_MultiplayerQuitUI::OpenUI() {
    // Read before Open is handed m_UI, because afterwards a new screen and a reused one look
    // alike. A new one gets its texts from Start.
    bool existed = m_UI != nullptr;
    if (UI_MultiplayerQuitUI* ui = UI_Base::Open(m_UI, "MultiplayerQuitUI", false); ui && existed) ui->RefreshStatic();
}

void UI_MultiplayerQuitUI::OnDestroy() {
    // An instance that m_UI no longer points to must not clear the pointer to its successor.
    if (m_UI == this) m_UI = nullptr;
}

void UI_MultiplayerQuitUI::RefreshStatic() {
    m_textTitle->SetText(GlobalCtrl::Lang3("菜单", "菜單", "Menu"));
    m_textEnd->SetText(GlobalCtrl::Lang3("结束联机游戏", "結束聯機遊戲", "End Multiplayer Game"));
    m_textCancel->SetText(GlobalCtrl::Lang3("取消", "取消", "Cancel"));
}

void UI_MultiplayerQuitUI::ButtonEndPress() {
    // The room is left first, so the home place loads as single play, which the false passed to
    // LoadPlace asks for.
    engine::net::RoomClient::Main().Disconnect();
    auto home = GlobalCtrl::m_dicPlace.find("GP1001");
    // Both a missing id and a null entry end in the log line. The panel is hidden either way, and
    // the room has been left by then.
    if (home != GlobalCtrl::m_dicPlace.end() && home->second) UI_LoadingUI::LoadPlace(home->second, 0, false);
    else engine::LogError("错误：地点ID<GP1001>不存在");
    GlobalCtrl::HideUI(object());
}

void UI_MultiplayerQuitUI::ButtonCancelPress() { GlobalCtrl::HideUI(object()); }

void UI_MultiplayerQuitUI::Update() {
    if (menus::TakeEscape(this)) ButtonCancelPress();
}
