/*
 * Builds and runs a one-button notice about game-pad support. Create assembles the canvas in code
 * and hooks up the button, while OpenUI gets the screen through the shared Open helper and refills
 * its texts. The button and the escape key both end in ButtonOKPress, which hides the screen.
 */
#include "game/hero/UI_XBoxUI.h"

#include "engine/core/Statics.h"
#include "engine/ui/UI.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"

using engine::Object;
namespace ui = engine::ui;

UI_XBoxUI* UI_XBoxUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_XBoxUI::m_UI);

// The lambda runs for its side effect during static initialisation; the constant only gives it a
// place to run.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_XBoxUI", [] { return std::make_unique<UI_XBoxUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/XBoxUI", &UI_XBoxUI::Create);
    return true;
}();
}  // namespace

UI_XBoxUI* UI_XBoxUI::OpenUI() {
    UI_XBoxUI* s = Open(m_UI, "XBoxUI", false);
    if (s) s->RefreshText();
    return s;
}

// Either label may still be null, so this can run from OnEnable before Create has made them.
void UI_XBoxUI::RefreshText() {
    if (m_textOK) m_textOK->SetText(GlobalCtrl::Lang3("确定", "確定", "OK"));
    if (m_textTips)
        m_textTips->SetText(GlobalCtrl::Lang3(
            "游戏的战斗部分功能支持XBox手柄，包括：移动、攻击、使用技能，其余功能依然需要使用触屏交互。",
            "遊戲的戰鬥部分功能支持XBox手柄，包括：移動、攻擊、使用技能，其余功能依然需要使用觸屏交互。",
            "This game partially support XBox controller (move, attack and use skills). You still need touching "
            "screen to do other things."));
}

void UI_XBoxUI::ButtonOKPress() { GlobalCtrl::HideUI(object()); }

void UI_XBoxUI::Update() {
    // Tested first, so a notice that is not the current screen leaves the escape release alone.
    if (!IsCurrentUI()) return;
    if (GlobalCtrl::TakeEscapeRelease()) {
        SoundManager::Play(SoundType::ButtonPress);
        ButtonOKPress();
    }
}

Object* UI_XBoxUI::Create(engine::Transform* parent) {
    Object* root = ui::CreateCanvas("XBoxUI", 30, parent);
    root->AddComponent<engine::CanvasGroup>();
    auto* s = root->AddComponent<UI_XBoxUI>();
    ui::CreateStretched("Shade", &root->transform())->object()->AddComponent<engine::Image>()->color = {0, 0, 0, 0.45f};
    auto* panel = ui::CreateImage("Panel", &root->transform(), {0, 0}, {900, 420}, {0.12f, 0.14f, 0.18f, 0.96f});
    engine::Transform* p = &panel->transform();
    // The panel is 420 high, so its top edge is at 210; a 60-high band centred at 180 spans 150 to
    // 210 and sits flush with it.
    ui::CreateImage("Band", p, {0, 180}, {900, 60}, {0.28f, 0.42f, 0.62f, 1});
    ui::CreateText("Title", p, "XBox", 34, {0, 180}, {860, 56})->alignment = engine::TextAnchor::MiddleCenter;
    s->m_textTips = ui::CreateText("Tips", p, "", 30, {0, 30}, {800, 220});
    auto* ok = ui::CreateButton("ButtonOK", p, "", {0, -150}, {260, 80});
    ok->object()->GetComponent<engine::Image>()->color = {0.28f, 0.42f, 0.62f, 1};
    s->m_textOK = ui::CreateText("Text", &ok->transform(), "", 32, {}, {260, 80});
    s->m_textOK->alignment = engine::TextAnchor::MiddleCenter;
    // The label is as large as the button and would otherwise catch the touch meant for it.
    s->m_textOK->raycastTarget = false;
    ok->onClick.AddListener([s] {
        SoundManager::Play(SoundType::ButtonPress);
        s->ButtonOKPress();
    });
    s->RefreshText();
    return root;
}
