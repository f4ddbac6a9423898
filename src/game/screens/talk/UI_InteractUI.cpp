/*
 * Builds the interaction menu in code, fills it from the current NPC and handles presses on its
 * rows. OpenUI stores the NPC in the static m_npc and opens the screen; Start fills a newly built
 * one, and OnEnable refills the rows on later showings. RefreshListOption collects options and
 * missions into two lists and lays them over one pool of row objects. A row knows just its index,
 * which RowPress splits over the same two lists, so lists and rows must change together.
 */
#include "game/screens/talk/UI_InteractUI.h"

#include <algorithm>
#include <exception>

#include "engine/core/Statics.h"
#include "game/content/NPC.h"
#include "game/content/NPCOption.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/TalkHooks.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/talk/UI_ConfirmMissionUI.h"
#include "game/screens/travel/TravelLayout.h"
#include "game/story/GameMission.h"
#include "game/story/MissionObject.h"

using engine::Object;

UI_InteractUI* UI_InteractUI::m_UI = nullptr;
std::shared_ptr<NPC> UI_InteractUI::m_npc;

namespace {
constexpr float kListWidth = 1120, kViewHeight = 760;
const engine::Color kOptionMark{0.45f, 0.62f, 0.95f, 1};
const engine::Color kMissionMark{1, 0.78f, 0.25f, 1};

// kRegistered exists for its initializer, which makes the behaviours and the template known by
// name and points InteractHook here, so callers of the hook need not include this screen.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_InteractUI", [] { return std::make_unique<UI_InteractUI>(); });
    engine::Templates::RegisterBehaviour("UI_InteractRowUI", [] { return std::make_unique<UI_InteractRowUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/InteractUI", &UI_InteractUI::Create);
    TalkHooks::InteractHook() = [](const std::shared_ptr<NPC>& npc) { UI_InteractUI::OpenUI(npc); };
    return true;
}();
}  // namespace

void UI_InteractRowUI::ButtonPress() {
    if (m_baseUI) m_baseUI->RowPress(m_row);
}

// ---------------------------------------------------------------------------------------
// Template

Object* UI_InteractUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("InteractUI", 20, parent);
    auto* s = root->AddComponent<UI_InteractUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.55f);
    Image* panel = menus::MakePanel("Panel", rt, {0, -10}, {1620, 940});
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "", 46, {0, 410}, {600, 70}, TextAnchor::MiddleCenter, menus::kGold);

    // The NPC stands at the left.
    Image* frame = menus::MakePanel("PortraitFrame", pt, {-590, 90}, {332, 332}, Color(0.12f, 0.1f, 0.18f, 0.95f));
    frame->raycastTarget = false;
    s->m_imageCG = travel::MakePortrait(&frame->transform(), {0, 0}, 320);
    s->m_textName = menus::MakeText("TextName", pt, "", 40, {-590, -130}, {380, 60}, TextAnchor::MiddleCenter,
                                    menus::kGold);

    RectTransform* view = ui::CreateRect("ScrollView", pt, {190, -30}, {kListWidth, kViewHeight});
    view->object()->AddComponent<Image>()->color = Color(0, 0, 0, 0.25f);
    view->object()->AddComponent<RectMask>();  // rows scrolled out of the view are neither drawn nor hit
    s->m_scroll = view->object()->AddComponent<ScrollRect>();
    RectTransform* content = ui::CreateRect("Content", &view->transform(), {0, 0}, {kListWidth, kViewHeight}, {0.5f, 1});
    // With anchor and pivot at the top centre, the content keeps its top edge and grows downwards;
    // the negative row offsets count from that edge.
    content->SetPivot({0.5f, 1});
    s->m_scroll->content = content;
    s->m_parentTransform = content;

    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "✕", {750, 410}, {84, 84}, 36, SoundType::ButtonCancelPress);
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    return root;
}

// Adds one row to the pool and binds it to `index` for good. The row holds no option or mission
// itself, so a refill only changes its texts, mark colour and visibility.
void UI_InteractUI::AddOneRow(int index) {
    using namespace engine;
    // Rows are 130 apart, starting 1 below the content's top: row 0 is at -(130 * 0.5 + 1) = -66,
    // row 1 at -196. Each is 118 high, which leaves a gap of 12 between neighbours.
    RectTransform* r = ui::CreateRect("Row" + std::to_string(index), &m_parentTransform->transform(),
                                      {0, -(kRowHeight * (index + 0.5f) + 1)}, {kListWidth - 20, kRowHeight - 12},
                                      {0.5f, 1});
    auto* back = r->object()->AddComponent<Image>();
    back->color = Color(0.14f, 0.13f, 0.2f, 0.92f);
    auto* button = r->object()->AddComponent<UI_MyButton>();
    button->targetGraphic = back;
    auto* row = r->object()->AddComponent<UI_InteractRowUI>();
    Transform* t = &r->transform();
    const float w = kListWidth - 20;
    row->m_baseUI = this;
    row->m_row = index;
    row->m_imageMark = ui::CreateImage("Mark", t, {-w / 2 + 8, 0}, {10, kRowHeight - 28}, kOptionMark);
    row->m_imageMark->raycastTarget = false;
    row->m_textName = menus::MakeText("TextName", t, "", 34, {-w / 2 + 270, 28}, {500, 50}, TextAnchor::MiddleLeft,
                                      menus::kGold);
    row->m_textDescription = menus::MakeText("TextDescription", t, "", 25, {30, -22}, {w - 80, 64},
                                             TextAnchor::UpperLeft);
    // Neither text takes the pointer, so a press over them reaches the row's own image and its
    // button.
    row->m_textName->raycastTarget = row->m_textDescription->raycastTarget = false;
    button->onClick.AddListener([row] { row->ButtonPress(); });
    m_listRow.push_back(row);
}

// ---------------------------------------------------------------------------------------
// Opening and filling

void UI_InteractUI::OpenUI(const std::shared_ptr<NPC>& npc) {
    // Set before Open, because Start and OnEnable read m_npc to fill the menu.
    m_npc = npc;
    const bool existed = m_UI != nullptr;
    UI_InteractUI* ui = UI_Base::Open(m_UI, "InteractUI", true);
    // A menu built by this call is filled by Start. One that existed before does not get Start
    // again, so its title, portrait and name are renewed here.
    if (!ui || !existed) return;
    ui->RefreshStatic();
    // A new talk starts at the top of the list, not where the last NPC's list was left.
    ui->m_scroll->StopMovement();
    ui->m_scroll->ScrollToTop();
}

void UI_InteractUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_InteractUI::Start() {
    m_started = true;
    RefreshStatic();
    Refresh();
}

void UI_InteractUI::OnEnable() {
    // The first enabling comes before the widgets exist; Start fills the list then.
    if (m_started) Refresh();
}

// Fills what depends on the NPC but not on its options or missions. Without an NPC the name and
// sprite path are empty. A std::exception on the way becomes a tip and hides the menu.
void UI_InteractUI::RefreshStatic() {
    try {
        m_textTitle->SetText(GlobalCtrl::Lang3("互动", "互動", "Interact"));
        const std::string name = m_npc ? m_npc->m_name.GetStr() : "";
        travel::SetPortrait(m_imageCG, m_npc ? m_npc->GetSpritePath() : "", name);
        m_textName->SetText(name);
    } catch (const std::exception& e) {
        GlobalCtrl::ShowCenterTips(e.what(), 2, false);
        GlobalCtrl::HideUI(object());
    }
}

void UI_InteractUI::Refresh() {
    try {
        RefreshListOption();
    } catch (const std::exception& e) {
        GlobalCtrl::ShowCenterTips(e.what(), 2, false);
        GlobalCtrl::HideUI(object());
    }
}

// Five rows need 130 * 5 + 2 = 652 and get the minimum, 760, which is also the view's height; six
// rows need 782 and make the list scroll.
int UI_InteractUI::ContentHeight(int rows) { return std::max(kRowHeight * rows + 2, kMinContentHeight); }

void UI_InteractUI::SetContentSize(int height, engine::RectTransform* parentTransform) {
    // Skips the change when the height already fits, as when 3 rows become 5 and both need 760.
    if ((int)parentTransform->size().y == height) return;
    m_scroll->SetContentHeight((float)height);
}

// Rebuilds both lists, then fits the row pool to them. The order in which the lists are filled is
// the order on screen, and RowPress depends on it.
void UI_InteractUI::RefreshListOption() {
    m_listOption.clear();
    auto addOptions = [this](const std::vector<std::string>& ids) {
        for (const std::string& id : ids) {
            auto it = GlobalCtrl::m_dicNPCOption.find(id);
            if (it == GlobalCtrl::m_dicNPCOption.end() || !it->second) continue;  // the table check named it
            // CanShow is asked again on each refill, so an option can come or go between showings,
            // and a row number is not a position in the ID lists.
            if (it->second->CanShow()) m_listOption.push_back(it->second);
        }
    };
    addOptions(NPC::m_listCommonOptionID);
    if (m_npc) addOptions(m_npc->m_listOptionID);
    m_listMission.clear();
    for (const auto& mo : GameMission::m_listRandomMission)
        if (mo && m_npc && mo->m_clientID == m_npc->m_id) m_listMission.push_back(mo);

    const int options = (int)m_listOption.size();
    const int rows = options + (int)m_listMission.size();
    SetContentSize(ContentHeight(rows), m_parentTransform);
    while ((int)m_listRow.size() < rows) AddOneRow((int)m_listRow.size());
    // The pool only grows. After a list of 6, a list of 4 hides rows 4 and 5 and reuses the
    // others.
    for (int i = 0; i < (int)m_listRow.size(); ++i) {
        UI_InteractRowUI* row = m_listRow[i];
        row->object()->SetActive(i < rows);
        if (i >= rows) continue;
        if (i < options) {
            row->m_textName->SetText(m_listOption[i]->m_name.GetStr());
            row->m_textDescription->SetText(m_listOption[i]->m_description.GetStr());
            row->m_imageMark->color = kOptionMark;
        } else {
            // Missions follow the options: with 3 options, row 3 shows mission 0 and row 4 shows
            // mission 1.
            const auto& mo = m_listMission[i - options];
            row->m_textName->SetText(mo->GetName());
            row->m_textDescription->SetText(mo->GetDescription());
            row->m_imageMark->color = kMissionMark;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Presses

void UI_InteractUI::RowPress(int index) {
    // The counts come from the last refill, the same one that set the row texts. An index outside
    // both lists is ignored.
    const int options = (int)m_listOption.size();
    if (index < 0 || index >= options + (int)m_listMission.size()) return;
    // Kept as designed: a row from 1 on leaves the menu first (the current NPC stays set);
    // row 0 leaves it underneath whatever the row opens.
    if (index >= 1) GlobalCtrl::HideUI(object());
    // The lists are read after the hide above, so hiding must leave them as they are.
    if (index < options) {
        // The local shared_ptr keeps the option alive while its events run, even if they make the
        // menu refill m_listOption.
        std::shared_ptr<NPCOption> option = m_listOption[index];
        option->ExecuteEC();
    } else {
        UI_ConfirmMissionUI::OpenUI(m_listMission[index - options]);
    }
}

void UI_InteractUI::ButtonClosePress() {
    GlobalCtrl::HideUI(object());
    // Closing ends the talk, so the current NPC is cleared here, unlike when a row press hides the
    // menu.
    Player::m_curNPC = "";
}

void UI_InteractUI::Update() {
    // Escape takes the same way out as the close button, so it clears the current NPC too.
    if (menus::TakeEscape(this)) ButtonClosePress();
}
