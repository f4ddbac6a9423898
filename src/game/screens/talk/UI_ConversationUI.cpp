/*
 * Plays a conversation line by line, with options and events attached to its lines. ShowOne sets
 * m_conversation and StartConversation finds the first line to show; from then on Update calls
 * UpdateDialog whenever m_playNext is set and nothing is being typed. A spoken line goes through
 * StartPlayDialog and the typing to FinishLine, which brings up its options and runs its events,
 * and then waits for a press. Presses don't show the next line themselves: they set m_playNext, or
 * close the screen on the last line. m_curDialog points into m_conversation's list, so the two
 * must change together.
 */
#include "game/screens/talk/UI_ConversationUI.h"

#include "engine/core/Statics.h"
#include "game/content/GamePlace.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/core/TalkHooks.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/XBox.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/story/DialogOption.h"
#include "game/story/GameEvent.h"

using engine::Object;

UI_ConversationUI* UI_ConversationUI::m_UI = nullptr;
// Shared ownership keeps the lines alive while m_curDialog points at one of them.
std::shared_ptr<Conversation> UI_ConversationUI::m_conversation;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_ConversationUI::m_UI, UI_ConversationUI::m_conversation);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_ConversationUI", [] { return std::make_unique<UI_ConversationUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/ConversationUI", &UI_ConversationUI::Create);
    // Code that calls the hook can start a conversation by id without including this screen.
    TalkHooks::ConversationHook() = [](const std::string& id) { UI_ConversationUI::ShowOne(id); };
    return true;
}();

void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }
}  // namespace

// ---------------------------------------------------------------------------------------
// Template

Object* UI_ConversationUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("ConversationUI", 20, parent);
    auto* s = root->AddComponent<UI_ConversationUI>();
    Transform* rt = &root->transform();
    talk::MakeClickLayer(rt, [s] { s->ButtonDialogPress(); });
    s->m_npcSide = talk::MakeSide("PartNPC", rt, false, [s] { s->ButtonDialogPress(); });
    s->m_playerSide = talk::MakeSide("PartPlayer", rt, true, [s] { s->ButtonDialogPress(); });

    // The options stand in a column over the middle of the scene, the first on top.
    s->m_partOption = ui::CreateRect("PartOption", rt, {0, 90}, {760, 5 * 104})->object();
    // Rows are 104 apart and 88 high, leaving gaps of 16; the first is centred at 208 and the
    // fifth at 208 - 416 = -208, which fills the 520 high column.
    for (int i = 0; i < kOptionCount; ++i) {
        UI_MyButton* b = menus::MakeButton("ButtonOption" + std::to_string(i), &s->m_partOption->transform(), "",
                                           {0, 208.0f - 104 * i}, {720, 88}, 34);
        s->m_buttonOption[i] = b;
        s->m_textOption[i] = menus::LabelOf(b);
        b->onClick.AddListener([s, i] { s->ButtonOptionPress(i); });
    }
    return root;
}

void UI_ConversationUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

// ---------------------------------------------------------------------------------------
// Opening

void UI_ConversationUI::OpenUI(std::vector<ConversationCondition>& listCC, int type) {
    const std::string id = Conversation::ChooseConversation(listCC, type);
    // An empty id means that no conversation was chosen, and the screen stays as it is.
    if (!id.empty()) ShowOne(id);
}

void UI_ConversationUI::ShowOne(const std::string& convID) {
    auto it = GlobalCtrl::m_dicConversation.find(convID);
    // An unknown id returns before m_conversation is touched, so a conversation already on screen
    // goes on.
    if (it == GlobalCtrl::m_dicConversation.end() || !it->second) {
        Tip("错误：对话ID<" + convID + ">不存在");
        return;
    }
    // Set before Open, because the screen reads it when it starts.
    m_conversation = it->second;
    const bool existed = m_UI != nullptr;
    // The first time the screen starts itself when it first runs.
    if (UI_ConversationUI* ui = UI_Base::Open(m_UI, "ConversationUI", true); ui && existed) ui->StartConversation();
}

void UI_ConversationUI::StartConversation() {
    for (talk::Side* side : {&m_npcSide, &m_playerSide}) side->xbox->SetActive(GameSetting::m_xboxController);
    if (PlayerCtrl* hero = Player::m_playerCtrl.Get()) {
        const auto& place = Player::m_curPlace;
        if (place && place->m_type == PlaceType::City) hero->PlayIdleAnimation();
        else hero->PlayBattleIdleAnimation();
    }
    // Ends a line left from an earlier conversation, so that its callback cannot bring up options
    // or run events in this one. With m_curDialog null, presses on the box do nothing until the
    // first line is set.
    m_typing.Stop(*this);
    m_curDialog = nullptr;
    HideParts();
    if (!m_conversation) return Close();
    // Cleared before the first JumpDialog, so that results from an earlier showing don't decide
    // which lines are skipped now.
    m_conversation->ClearConditionResult();
    int first = 0;
    const int count = (int)m_conversation->m_listDialog.size();
    while (first < count && m_conversation->JumpDialog(first)) ++first;
    // Every line is skipped, or there are none: the screen closes without showing anything.
    if (first >= count) return Close();
    // The hints show once a line is complete.
    for (talk::Side* side : {&m_npcSide, &m_playerSide}) {
        side->tips->SetText(talk::ClickHint());
        side->tips->object()->SetActive(false);
    }
    m_playNext = true;
    m_judgeBegin = true;
    m_curIndex = first - 1;
}

void UI_ConversationUI::Close() {
    // Stopping the typing also drops its callback, so the options and events of a line cut short
    // here don't follow.
    m_typing.Stop(*this);
    m_playNext = false;
    GlobalCtrl::HideUI(object());
}

void UI_ConversationUI::HideParts() {
    m_partOption->SetActive(false);
    m_npcSide.part->SetActive(false);
    m_playerSide.part->SetActive(false);
}

// ---------------------------------------------------------------------------------------
// Per frame

void UI_ConversationUI::Update() {
    // While events run or wait in the queue, no press is read and no line starts. This is what
    // holds the next line back after a line's or an option's events.
    if (!IsCurrentUI() || GameEvent::m_isExecuting || !GameEvent::m_queueEvent.empty()) return;
    const bool pad = GameSetting::m_xboxController && engine::Input::GetKeyUp(XBox::A);
    if (GlobalCtrl::TakeEscapeRelease() || pad) {
        SoundManager::Play(SoundType::ButtonPress);
        ButtonDialogPress();
    } else if (talk::TakeAdvanceKey(this)) {
        ButtonDialogPress();
    }
    // Asked again because the press above may have closed the screen. If it set m_playNext
    // instead, the next line starts in this same frame.
    if (IsCurrentUI() && m_playNext && !IsPlaying()) UpdateDialog();
}

bool UI_ConversationUI::IsLastLine() const {
    // Goes by position alone. If the lines still to come will all be skipped, this is false, and
    // UpdateDialog closes the screen when it runs past the end.
    return m_conversation && m_curIndex >= (int)m_conversation->m_listDialog.size() - 1;
}

void UI_ConversationUI::UpdateDialog() {
    if (!m_conversation) return Close();
    const auto& lines = m_conversation->m_listDialog;
    ++m_curIndex;
    if (!m_judgeBegin)
        while (m_curIndex < (int)lines.size() && m_conversation->JumpDialog(m_curIndex)) ++m_curIndex;
    // Cleared before the line starts, or Update would move on again as soon as the typing ended,
    // without waiting for a press.
    m_playNext = false;
    m_judgeBegin = false;
    if (m_curIndex >= (int)lines.size()) return Close();
    m_curDialog = &lines[m_curIndex];
    if (!m_curDialog->IsEventOnly()) return StartPlayDialog();
    // Events only: the dialogue goes on by itself once the queued events have run.
    HideParts();
    // Closing or running events may lead to another conversation replacing m_conversation; this
    // copy keeps `line` valid until its events have been started.
    const std::shared_ptr<Conversation> conv = m_conversation;
    const OneDialog* line = m_curDialog;
    // Closed before the events run, so that a screen they open is not followed by this one's
    // closing.
    if (IsLastLine()) Close();
    EventCondition::ExecuteListSafe(line->m_listEC, "DialogEC " + conv->m_id);
    m_playNext = true;
}

talk::Side& UI_ConversationUI::CurrentSide() { return m_curDialog && m_curDialog->m_speakerType == 0 ? m_playerSide : m_npcSide; }

void UI_ConversationUI::StartPlayDialog() {
    // Speaker type 0 is the hero, 1 the NPC being talked to, 3 a monster found by the line's id,
    // and the others an NPC found by that id. When the lookup fails, a tip is shown and the line
    // is still typed on the left side.
    const OneDialog& line = *m_curDialog;
    m_partOption->SetActive(false);
    const bool hero = line.m_speakerType == 0;
    m_playerSide.part->SetActive(hero);
    m_npcSide.part->SetActive(!hero);
    if (hero) {
        talk::SetSpeaker(m_playerSide, Player::GetSpritePath(Player::m_career),
                         GlobalCtrl::EscapeRichText(Player::m_playerName));
    } else if (line.m_speakerType == 3) {
        auto it = GlobalCtrl::m_dicMonster.find(line.m_npcID);
        if (it != GlobalCtrl::m_dicMonster.end() && it->second)
            talk::SetSpeaker(m_npcSide, it->second->GetSpritePath(), it->second->m_name.GetStr());
        else
            Tip("错误：野怪ID<" + line.m_npcID + ">不存在");
    } else {
        const std::string& id = line.m_speakerType == 1 ? Player::m_curNPC : line.m_npcID;
        auto it = GlobalCtrl::m_dicNPC.find(id);
        if (it != GlobalCtrl::m_dicNPC.end() && it->second)
            talk::SetSpeaker(m_npcSide, it->second->GetSpritePath(), it->second->m_name.GetStr());
        else
            Tip("错误：NPC的ID<" + line.m_npcID + ">不存在");
    }
    talk::Side& side = CurrentSide();
    m_npcSide.tips->object()->SetActive(false);
    m_playerSide.tips->object()->SetActive(false);
    // This must come last: FinishLine may run inside Play when the line fits in one frame, and it
    // sets the options and hints itself.
    m_typing.Play(*this, side.dialog, line.GetFinalDialog(), [this] { FinishLine(); });
}

void UI_ConversationUI::FinishLine() {
    if (!m_curDialog || !m_conversation) return;
    // The options go up before the events run, and the hint is decided after both, so it shows
    // only when no option row is waiting.
    RefreshOptionRow();
    EventCondition::ExecuteListSafe(m_curDialog->m_listEC, "DialogEC " + m_conversation->m_id);
    const bool hint = !m_partOption->activeSelf();
    m_npcSide.tips->object()->SetActive(hint);
    m_playerSide.tips->object()->SetActive(hint);
}

void UI_ConversationUI::RefreshOptionRow() {
    // ButtonOptionPress indexes this same list, so button i must keep showing entry i.
    m_curDialog->GetListOption(m_listOption);
    if (m_listOption.empty()) {
        m_partOption->SetActive(false);
        return;
    }
    m_partOption->SetActive(true);
    for (int i = 0; i < kOptionCount; ++i) {
        // With two options, buttons 0 and 1 show and the rest are hidden; entries past
        // kOptionCount get no button.
        const bool shown = i < (int)m_listOption.size();
        m_buttonOption[i]->object()->SetActive(shown);
        if (shown) m_textOption[i]->SetText(m_listOption[i]->m_name.GetStr());
    }
}

// ---------------------------------------------------------------------------------------
// Presses

void UI_ConversationUI::ButtonDialogPress() {
    // A line with options can be left only through one of them.
    if (m_partOption->activeSelf() || !m_curDialog) return;
    if (!m_typing.IsComplete()) {
        m_typing.ShowAll();
        return;
    }
    // The whole line shows, but its options and events come with the typing's last step.
    if (IsPlaying()) return;
    if (IsLastLine()) Close();
    else m_playNext = true;
}

void UI_ConversationUI::ButtonOptionPress(int index) {
    if (index < 0 || index >= kOptionCount || index >= (int)m_listOption.size() || !m_partOption->activeSelf()) return;
    // Hidden before the option runs, so a second press fails the test above and its events run
    // once.
    m_partOption->SetActive(false);
    // Held by a copy, since m_listOption may be refilled while the option's events run.
    std::shared_ptr<DialogOption> option = m_listOption[index];
    option->ExecuteEC();
    // The last line needs no special case: in a list of three, the index goes from 2 to 3 and
    // UpdateDialog closes the screen.
    m_playNext = true;
}
