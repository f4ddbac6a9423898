/*
 * Shows one typed farewell line with the speaker's portrait and hides the screen on a later press.
 * OpenUI stores the NPC in a static and opens the screen; InitUI then fills it, called by Start on
 * a new screen and by OpenUI on one that was already there. Clicks and keys all end in
 * ButtonDialogPress, where the state of m_typing decides what a press does.
 */
#include "game/screens/talk/UI_EscapeUI.h"

#include "engine/core/Statics.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/TalkHooks.h"
#include "game/screens/menus/MenuLayout.h"

UI_EscapeUI* UI_EscapeUI::m_UI = nullptr;
std::shared_ptr<NPC> UI_EscapeUI::m_npc;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_EscapeUI::m_UI, UI_EscapeUI::m_npc);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_EscapeUI", [] { return std::make_unique<UI_EscapeUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/EscapeUI", &UI_EscapeUI::Create);
    TalkHooks::EscapeHook() = [](const std::shared_ptr<NPC>& npc) { UI_EscapeUI::OpenUI(npc); };
    return true;
}();
}  // namespace

engine::Object* UI_EscapeUI::Create(engine::Transform* parent) {
    engine::Object* root = menus::MakeScreenRoot("EscapeUI", 20, parent);
    auto* s = root->AddComponent<UI_EscapeUI>();
    engine::Transform* rt = &root->transform();
    talk::MakeClickLayer(rt, [s] { s->ButtonDialogPress(); });
    s->m_side = talk::MakeSide("PartNPC", rt, false, [s] { s->ButtonDialogPress(); });
    return root;
}

void UI_EscapeUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_EscapeUI::OpenUI(const std::shared_ptr<NPC>& npc) {
    m_npc = npc;
    // Read before Open is handed m_UI: a screen built by this call gets InitUI from Start, so only
    // an older one is filled again here.
    const bool existed = m_UI != nullptr;
    if (UI_EscapeUI* ui = UI_Base::Open(m_UI, "EscapeUI", true); ui && existed) ui->InitUI();
}

void UI_EscapeUI::InitUI() {
    m_side.tips->SetText(talk::ClickHint());
    // The hint stays hidden until the typing callback below turns it on.
    m_side.tips->object()->SetActive(false);
    if (m_npc) talk::SetSpeaker(m_side, m_npc->GetSpritePath(), m_npc->m_name.GetStr());
    m_typing.Play(*this, m_side.dialog,
                  GlobalCtrl::Lang3("我坚持不住了，剩下的就交给你们了。", "我堅持不住了，剩下的就交給你們了。",
                                    "I can't hold on anymore. Let me take a rest."),
                  [this] { m_side.tips->object()->SetActive(true); });
}

void UI_EscapeUI::Update() {
    if (menus::TakeEscape(this) || talk::TakeAdvanceKey(this)) ButtonDialogPress();
}

void UI_EscapeUI::ButtonDialogPress() {
    // A press during typing only completes the text and returns, so closing takes another press.
    if (!m_typing.IsComplete()) return m_typing.ShowAll();
    if (!IsPlayingDialog()) GlobalCtrl::HideUI(object());
}
