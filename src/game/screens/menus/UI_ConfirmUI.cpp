/*
 * Builds the question box and turns its buttons into static flags that the asker polls. OpenUI
 * stores the question in statics first, because InitUI reads them from there, whether it runs from
 * Start on a new box or by direct call on a reused one. InitUI wipes the former answer, OK raises
 * m_isFinish, and the third button raises m_noMoreTips as well. Cancel raises nothing, so a
 * refusal shows only as the absence of an answer.
 */
#include "game/screens/menus/UI_ConfirmUI.h"

#include "engine/core/Statics.h"

#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/screens/menus/MenuLayout.h"

using engine::Object;

bool UI_ConfirmUI::m_isFinish = false;
engine::Weak<Object> UI_ConfirmUI::m_relateUI;
bool UI_ConfirmUI::m_noMoreTips = false;
std::string UI_ConfirmUI::m_tips;
bool UI_ConfirmUI::m_showToggle = false;
UI_ConfirmUI* UI_ConfirmUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_ConfirmUI::m_isFinish, UI_ConfirmUI::m_relateUI,
                                                 UI_ConfirmUI::m_noMoreTips, UI_ConfirmUI::m_tips,
                                                 UI_ConfirmUI::m_showToggle, UI_ConfirmUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_ConfirmUI", [] { return std::make_unique<UI_ConfirmUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/ConfirmUI", &UI_ConfirmUI::Create);
    return true;
}();
}  // namespace

Object* UI_ConfirmUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("ConfirmUI", 30, parent);
    auto* s = root->AddComponent<UI_ConfirmUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.5f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1000, 460});
    Transform* pt = &panel->transform();
    s->m_textTips = menus::MakeText("TextTips", pt, "", 38, {0, 70}, {880, 220});
    UI_MyButton* ok = menus::MakeButton("ButtonOK", pt, "", {-220, -135}, {320, 86}, 36);
    UI_MyButton* cancel =
        menus::MakeButton("ButtonCancel", pt, "", {220, -135}, {320, 86}, 36, SoundType::ButtonCancelPress);
    UI_MyButton* more = menus::MakeButton("ButtonNoMoreTips", pt, "", {0, -135}, {320, 86}, 30);
    s->m_textOK = menus::LabelOf(ok);
    s->m_textCancel = menus::LabelOf(cancel);
    s->m_textNoMoreTips = menus::LabelOf(more);
    s->m_buttonNoMoreTips = more;
    s->m_buttonOK = ok;
    s->m_buttonCancel = cancel;
    ok->onClick.AddListener([s] { s->ButtonOKPress(); });
    cancel->onClick.AddListener([s] { s->ButtonCancelPress(); });
    more->onClick.AddListener([s] { s->ButtonNoMoreTips(); });
    return root;
}

void UI_ConfirmUI::OpenUI(Object* relateUI, const std::string& tips, bool showToggle) {
    m_relateUI.Reset(relateUI);
    m_tips = tips;
    m_showToggle = showToggle;
    // Noted before Open is handed m_UI: a new box runs InitUI through Start, so only a reused one
    // needs the call here.
    bool existed = m_UI != nullptr;
    if (UI_ConfirmUI* ui = UI_Base::Open(m_UI, "ConfirmUI", false); ui && existed) ui->InitUI();
}

bool UI_ConfirmUI::TakeFinish(const Object* asker) {
    // The null test keeps a null asker from matching an empty m_relateUI. A mismatch leaves the
    // flag up for its owner, while a match lowers it, so one OK is acted on once. m_noMoreTips is
    // left alone and can still be read afterwards.
    if (!m_isFinish || !asker || m_relateUI.Get() != asker) return false;
    m_isFinish = false;
    return true;
}

void UI_ConfirmUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_ConfirmUI::InitUI() {
    m_noMoreTips = false;
    m_isFinish = false;
    m_textTips->SetText(m_tips);
    m_buttonNoMoreTips->object()->SetActive(m_showToggle);
    // With three buttons they share the row; with two they stand apart.
    engine::RectTransform::Of(m_buttonOK->object())->SetAnchoredPosition({m_showToggle ? -330.0f : -220.0f, -135});
    // Each button is 320 wide, so the middle one covers -160 to 160. At 330 this one covers 170 to
    // 490, inside the panel's half width of 500; at 220 it would cover 60 to 380 and overlap.
    engine::RectTransform::Of(m_buttonCancel->object())->SetAnchoredPosition({m_showToggle ? 330.0f : 220.0f, -135});
    RefreshText();
}

void UI_ConfirmUI::RefreshText() {
    const int lang = (int)GlobalCtrl::m_language;
    // For any other language number the labels keep the text they had.
    if (lang < 0 || lang > 2) return;
    m_textOK->SetText(GlobalCtrl::Lang3("确定", "確定", "OK"));
    m_textCancel->SetText(GlobalCtrl::Lang3("取消", "取消", "Cancel"));
    m_textNoMoreTips->SetText(GlobalCtrl::Lang3("确定且不再提示", "確定且不再提示", " OK and don't ask again"));
}

void UI_ConfirmUI::ButtonOKPress() {
    m_isFinish = true;
    GlobalCtrl::HideUI(object());
}

void UI_ConfirmUI::ButtonCancelPress() { GlobalCtrl::HideUI(object()); }

void UI_ConfirmUI::ButtonNoMoreTips() {
    m_noMoreTips = true;
    ButtonOKPress();
}

void UI_ConfirmUI::Update() {
    // Escape counts as cancel, so m_isFinish stays as InitUI left it.
    if (menus::TakeEscape(this)) ButtonCancelPress();
}
