/*
 * Shows the rest reminder and acts on its single answer. OpenUI stores the reason in the static
 * m_openType, and ButtonOKPress reads it later to choose between closing and also leaving for the
 * start screen.
 */
#include "game/screens/life/UI_ProtectUI.h"

#include "engine/core/Statics.h"

#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"

using engine::Object;

int UI_ProtectUI::m_openType = 0;
UI_ProtectUI* UI_ProtectUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_ProtectUI::m_openType, UI_ProtectUI::m_UI);

// Calling the lambda here registers the screen during static initialisation.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_ProtectUI", [] { return std::make_unique<UI_ProtectUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/ProtectUI", &UI_ProtectUI::Create);
    return true;
}();
}  // namespace

Object* UI_ProtectUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("ProtectUI", 35, parent);
    auto* s = root->AddComponent<UI_ProtectUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.6f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1100, 480});
    Transform* pt = &panel->transform();
    s->m_textTips = menus::MakeText("TextTips", pt, "", 40, {0, 70}, {960, 260});
    UI_MyButton* ok = menus::MakeButton("ButtonOK", pt, "", {0, -160}, {320, 86});
    s->m_textOK = menus::LabelOf(ok);
    ok->onClick.AddListener([s] { s->ButtonOKPress(); });
    return root;
}

void UI_ProtectUI::OpenUI(int openType) {
    // Stored before the screen opens, so the OK press acts on the latest reason even if the same
    // instance is shown again.
    m_openType = openType;
    UI_ProtectUI* ui = UI_Base::Open(m_UI, "ProtectUI", false);
    if (!ui) return;
    // Set at each opening, not in Create, so the words follow the current language.
    ui->m_textOK->SetText(GlobalCtrl::Lang3("确定", "確定", "OK"));
    ui->m_textTips->SetText(GlobalCtrl::Lang3(
        "你已经连续玩了超过4个小时了，请休息一下，看看风景保护视力吧。",
        "你已經連續玩了超過4個小時了，請休息一下，看看風景保護視力吧。",
        "You have played continuously for more than 4 hours. Please take a rest to protect your eyes."));
}

void UI_ProtectUI::OnDestroy() {
    // A newer instance keeps its pointer when an older one is destroyed.
    if (m_UI == this) m_UI = nullptr;
}

void UI_ProtectUI::ButtonOKPress() {
    GlobalCtrl::HideUI(object());
    // The screen is hidden before the quit begins; for other values of m_openType the press just
    // closes it.
    if (m_openType == 0) Player::QuitToStartMenu(true);
}

void UI_ProtectUI::Update() {
    // Escape equals OK, so it cannot be used to skip the return to the start screen.
    if (menus::TakeEscape(this)) ButtonOKPress();
}
