/*
 * Shows a mission offer as a short exchange: the client's request, two answer buttons, then the
 * hero's reply. OpenUI stores the offer in m_mo and InitUI picks the client's line; both speakers'
 * lines go through PlayDialog, whose callback brings up either the options or the click hint.
 * Whether the option row is active is the screen's state: while it is up the box ignores presses,
 * and the answer buttons work only then. Closing is left to ButtonDialogPress, once a line without
 * options is complete.
 */
#include "game/screens/talk/UI_ConfirmMissionUI.h"

#include "engine/core/Statics.h"
#include "engine/core/Log.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/GameMission.h"
#include "game/story/MissionObject.h"
#include "game/world/NPCCtrl.h"

using engine::Object;

UI_ConfirmMissionUI* UI_ConfirmMissionUI::m_UI = nullptr;
// Kept outside the screen object, since OpenUI sets it before a screen need exist.
std::shared_ptr<MissionObject> UI_ConfirmMissionUI::m_mo;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_ConfirmMissionUI::m_UI, UI_ConfirmMissionUI::m_mo);

// The constant exists only so that the lambda runs during static initialisation, which puts both
// names in place before a screen is opened.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_ConfirmMissionUI", [] { return std::make_unique<UI_ConfirmMissionUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/ConfirmMissionUI", &UI_ConfirmMissionUI::Create);
    return true;
}();
}  // namespace

Object* UI_ConfirmMissionUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("ConfirmMissionUI", 20, parent);
    auto* s = root->AddComponent<UI_ConfirmMissionUI>();
    Transform* rt = &root->transform();
    // Made first so that it lies under the sides and the options, which then get their own clicks.
    talk::MakeClickLayer(rt, [s] { s->ButtonDialogPress(); });
    s->m_npcSide = talk::MakeSide("PartNPC", rt, false, [s] { s->ButtonDialogPress(); });
    s->m_playerSide = talk::MakeSide("PartPlayer", rt, true, [s] { s->ButtonDialogPress(); });
    s->m_partOption = ui::CreateRect("PartOption", rt, {0, 40}, {760, 220})->object();
    for (int i = 0; i < 2; ++i) {
        UI_MyButton* b = menus::MakeButton(i == 0 ? "ButtonAccept" : "ButtonReject", &s->m_partOption->transform(), "",
                                           {0, 55.0f - 110 * i}, {560, 92}, 36);
        s->m_buttonOption[i] = b;
        s->m_textOption[i] = menus::LabelOf(b);
        b->onClick.AddListener([s, i] { i == 0 ? s->ButtonAcceptPress() : s->ButtonRejectPress(); });
    }
    return root;
}

void UI_ConfirmMissionUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_ConfirmMissionUI::OpenUI(const std::shared_ptr<MissionObject>& mo) {
    m_mo = mo;
    // Read before Open, which may create the screen. A new screen runs InitUI from Start, while
    // one that already existed has to be set up again here.
    const bool existed = m_UI != nullptr;
    if (UI_ConfirmMissionUI* ui = UI_Base::Open(m_UI, "ConfirmMissionUI", true); ui && existed) ui->InitUI();
}

void UI_ConfirmMissionUI::InitUI() {
    for (talk::Side* side : {&m_npcSide, &m_playerSide}) side->tips->SetText(talk::ClickHint());
    m_textOption[0]->SetText(GlobalCtrl::Lang3("接受", "接受", "Accept"));
    m_textOption[1]->SetText(GlobalCtrl::Lang3("拒绝", "拒絕", "Reject"));
    // With four missions carried the offer is still made; with five the client declines and no
    // options follow. A null offer takes the second branch too.
    if ((int)Player::m_listMissionObject.size() < kMaxMissions && m_mo) {
        PlayNPCDialog(m_mo->GetDialog(), true);
    } else {
        PlayNPCDialog(GlobalCtrl::Lang3("你已经有很多任务在身了，我还是找别人帮忙吧。",
                                        "你已經有很多任務在身了，我還是找別人幫忙吧。",
                                        "You look very busy. I should ask somebody else to help me."),
                      false);
    }
}

void UI_ConfirmMissionUI::ShowOnly(talk::Side& side) {
    m_partOption->SetActive(false);
    // Compares addresses, so `side` must be one of the two members and not a copy.
    m_npcSide.part->SetActive(&side == &m_npcSide);
    m_playerSide.part->SetActive(&side == &m_playerSide);
}

void UI_ConfirmMissionUI::SetTips(bool shown) {
    m_npcSide.tips->object()->SetActive(shown);
    m_playerSide.tips->object()->SetActive(shown);
}

void UI_ConfirmMissionUI::PlayNPCDialog(const std::string& dialog, bool showOption) {
    ShowOnly(m_npcSide);
    // The speaker is the NPC being talked to, not looked up from the offer's client id. An unknown
    // id shows an error tip, and the line is still typed.
    auto it = GlobalCtrl::m_dicNPC.find(Player::m_curNPC);
    if (it != GlobalCtrl::m_dicNPC.end() && it->second)
        talk::SetSpeaker(m_npcSide, it->second->GetSpritePath(), it->second->m_name.GetStr());
    else
        GlobalCtrl::ShowCenterTips("错误：NPC的ID<" + Player::m_curNPC + ">不存在", 2, false);
    PlayDialog(m_npcSide, dialog, showOption);
}

void UI_ConfirmMissionUI::PlayPlayerDialog(const std::string& dialog) {
    ShowOnly(m_playerSide);
    talk::SetSpeaker(m_playerSide, Player::GetSpritePath(Player::m_career), GlobalCtrl::EscapeRichText(Player::m_playerName));
    PlayDialog(m_playerSide, dialog, false);
}

void UI_ConfirmMissionUI::PlayDialog(talk::Side& side, const std::string& dialog, bool showOption) {
    // Stored before Play, as a short line runs the callback inside that call. The callback shows
    // the options or the hint, never both.
    m_showOption = showOption;
    SetTips(false);
    m_typing.Play(*this, side.dialog, dialog, [this] {
        m_partOption->SetActive(m_showOption);
        SetTips(!m_showOption);
    });
}

// For an offer, the first press completes the text, and presses after that do nothing while the
// options are up. After the answer, one press completes the hero's line and the next hides the
// screen. A press between the full text and the typing's last step is ignored, or it could close
// the screen before the options appear.
void UI_ConfirmMissionUI::ButtonDialogPress() {
    if (!m_typing.IsComplete()) return m_typing.ShowAll();
    if (IsPlayingDialog() || m_partOption->activeSelf()) return;
    GlobalCtrl::HideUI(object());
}

void UI_ConfirmMissionUI::ButtonAcceptPress() {
    // PlayPlayerDialog hides the option row, so a second press on either answer stops at this test
    // and the offer is accepted once.
    if (!m_partOption->activeSelf() || !m_mo) return;
    PlayPlayerDialog(GlobalCtrl::Lang3("没问题，交给我吧。", "沒問題，交給我吧。", "No problem. I will make it."));
    // A local owner keeps the mission valid to the end of the method, whatever accepting it does
    // to m_mo.
    const std::shared_ptr<MissionObject> mo = m_mo;
    GameMission::AcceptOffer(mo);
    // The client's marker goes with its last offer.
    try {
        // Comes after AcceptOffer so that the marker reflects the offers left. A failure is only
        // logged: the mission stays accepted and the HUD is still refreshed.
        NPCCtrl::GetOne(mo->m_clientID)->RefreshMissionTag();
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("the client's marker cannot be refreshed: ") + e.what());
    }
    UI_GameUI::RefreshStatic();
}

void UI_ConfirmMissionUI::ButtonRejectPress() {
    // Refusing only plays the reply; nothing here removes the offer.
    if (!m_partOption->activeSelf()) return;
    PlayPlayerDialog(GlobalCtrl::Lang3("我再考虑考虑吧。", "我再考慮考慮吧。", "Let me have a think."));
}

void UI_ConfirmMissionUI::Update() {
    // Escape counts as a press on the box, so it cannot skip the choice while the options are up.
    if (menus::TakeEscape(this) || talk::TakeAdvanceKey(this)) ButtonDialogPress();
}
