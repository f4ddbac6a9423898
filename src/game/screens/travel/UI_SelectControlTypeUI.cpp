/*
 * Builds a two-card dialog and hands the choice back through the statics m_isFinish and m_isAuto
 * instead of a callback. Create lays out the widgets and fills them through InitUI, which also
 * clears the previous answer. A press on a card records the answer and hides the screen, while the
 * close button and Escape hide it and record nothing. A caller therefore has to open the screen
 * first and look at m_isFinish afterwards.
 */
#include "game/screens/travel/UI_SelectControlTypeUI.h"

#include "engine/core/Statics.h"

#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"

using engine::Object;

bool UI_SelectControlTypeUI::m_isFinish = false;
bool UI_SelectControlTypeUI::m_isAuto = false;
UI_SelectControlTypeUI* UI_SelectControlTypeUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_SelectControlTypeUI::m_isFinish, UI_SelectControlTypeUI::m_isAuto,
                                                 UI_SelectControlTypeUI::m_UI);

// Runs as the initialiser of a constant, so the behaviour and the prefab name are registered
// without an explicit call.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_SelectControlTypeUI",
                                         [] { return std::make_unique<UI_SelectControlTypeUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/SelectControlTypeUI", &UI_SelectControlTypeUI::Create);
    return true;
}();
}  // namespace

Object* UI_SelectControlTypeUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("SelectControlTypeUI", 30, parent);
    auto* s = root->AddComponent<UI_SelectControlTypeUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.55f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1240, 640});
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "", 46, {0, 250}, {800, 70}, TextAnchor::MiddleCenter, menus::kGold);
    // Index 0 is the manual card at x -300 and index 1 the automatic one at 300. With centres 600
    // apart and cards 560 wide, 40 units stay free between them.
    for (int i = 0; i < 2; ++i) {
        float x = i == 0 ? -300.0f : 300.0f;
        UI_MyButton* b = menus::MakeButton("ButtonOption" + std::to_string(i), pt, "", {x, 10}, {560, 360}, 34);
        Text* label = menus::LabelOf(b);
        // The heading on top, the career's description under it.
        RectTransform::Of(label->object())->SetSizeDelta({-48, -140});
        RectTransform::Of(label->object())->SetAnchoredPosition({0, -40});
        s->m_textOption[i] = label;
        s->m_textOptionTitle[i] = menus::MakeText("TextOptionTitle", &b->transform(), "", 40, {0, 120}, {500, 60},
                                                  TextAnchor::MiddleCenter, menus::kGold);
        // i is captured by value because the loop variable is gone by the time the button is
        // pressed.
        b->onClick.AddListener([s, i] { s->ButtonOptionPress(i); });
    }
    UI_MyButton* close =
        menus::MakeButton("ButtonClose", pt, "", {0, -250}, {300, 80}, 32, SoundType::ButtonCancelPress);
    s->m_textClose = menus::LabelOf(close);
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    // Has to come last: InitUI writes through the text pointers assigned above.
    s->InitUI();
    return root;
}

void UI_SelectControlTypeUI::OpenUI() {
    bool existed = m_UI != nullptr;
    // A new screen has already been filled by Create, so InitUI is repeated just for one that
    // existed before the call.
    if (UI_SelectControlTypeUI* ui = UI_Base::Open(m_UI, "SelectControlTypeUI", false); ui && existed) ui->InitUI();
}

void UI_SelectControlTypeUI::OnDestroy() {
    // The check keeps an instance that is destroyed late from clearing the pointer to a newer one.
    if (m_UI == this) m_UI = nullptr;
}

void UI_SelectControlTypeUI::InitUI() {
    // m_isAuto is not reset here and still holds the earlier choice, so it means something only
    // while m_isFinish is set.
    m_isFinish = false;
    m_textTitle->SetText(GlobalCtrl::Lang3("战斗方式", "戰鬥方式", "Control Type"));
    m_textClose->SetText(GlobalCtrl::Lang3("关闭", "關閉", "Close"));
    m_textOptionTitle[0]->SetText(GlobalCtrl::Lang3("手动瞄准", "手動瞄準", "Manual Aim"));
    m_textOptionTitle[1]->SetText(GlobalCtrl::Lang3("自动瞄准", "自動瞄準", "Auto Aim"));
    m_textOption[0]->SetText(Player::GetCareerDescriptionManual());
    m_textOption[1]->SetText(Player::GetCareerDescriptionAuto());
}

void UI_SelectControlTypeUI::ButtonOptionPress(int index) {
    m_isFinish = true;
    // Matches the card order in Create: 0 gives false for manual, 1 gives true for automatic.
    m_isAuto = index == 1;
    GlobalCtrl::HideUI(object());
}

void UI_SelectControlTypeUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_SelectControlTypeUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
