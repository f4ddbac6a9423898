/*
 * Lists the main goal, the plots in progress and the accepted missions in one column, with the
 * selected row's details beside it. Row numbers carry the meaning: 0 is the main goal, then come
 * the plots, then the missions, and RefreshList and MissionRowPress must split them alike. Refresh
 * rebuilds both lists from the player's state, writes the row names and selects row 0. Mission
 * texts are read once at that point and kept, while plot texts are looked up again when a row is
 * pressed.
 */
#include "game/screens/records/UI_MissionUI.h"

#include "engine/core/Statics.h"

#include <algorithm>

#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/records/RecordLayout.h"
#include "game/screens/records/RecordSkips.h"
#include "game/story/GamePlot.h"
#include "game/story/MissionObject.h"

using engine::Color;
using engine::Object;
using engine::TextAnchor;

UI_MissionUI* UI_MissionUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_MissionUI::m_UI);

constexpr float kListWidth = 720, kViewHeight = 770;

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_MissionUI", [] { return std::make_unique<UI_MissionUI>(); });
    engine::Templates::RegisterBehaviour("UI_MissionRowUI", [] { return std::make_unique<UI_MissionRowUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/MissionUI", &UI_MissionUI::Create);
    return true;
}();

// Null for an unknown id or an empty entry; the plot table keeps ownership.
const GamePlot* Plot(const std::string& id) {
    auto it = GlobalCtrl::m_dicPlot.find(id);
    return it != GlobalCtrl::m_dicPlot.end() ? it->second.get() : nullptr;
}
}  // namespace

void UI_MissionRowUI::ButtonPress() {
    if (m_baseUI) m_baseUI->MissionRowPress(m_index);
}

Object* UI_MissionUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("MissionUI", 20, parent);
    auto* s = root->AddComponent<UI_MissionUI>();
    const float panelW = 1700;
    records::Page page = records::MakePage(&root->transform(), {panelW, kViewHeight + 200});
    s->m_textTitle = page.title;
    page.close->onClick.AddListener([s] { s->ButtonClosePress(); });
    // The list's centre is -850 + 40 + 360 = -450, so it spans -810 to -90.
    const float listX = -panelW / 2 + 40 + kListWidth / 2;
    s->m_list = records::MakeList(page.body, {listX, -45}, {kListWidth, kViewHeight});
    s->m_parentTransform = s->m_list.content;
    // The details beside the list.
    const float detailW = panelW - kListWidth - 120, detailX = panelW / 2 - 40 - detailW / 2;
    Image* detail = menus::MakePanel("PartDetail", page.body, {detailX, -45}, {detailW, kViewHeight},
                                     Color(0.12f, 0.11f, 0.18f, 0.95f));
    Transform* dt = &detail->transform();
    s->m_textName = menus::MakeText("TextName", dt, "", 42, {0, kViewHeight / 2 - 60}, {detailW - 60, 64},
                                    TextAnchor::MiddleLeft, menus::kGold);
    s->m_textDescription = menus::MakeText("TextDescription", dt, "", 30, {0, 20}, {detailW - 60, 460},
                                           TextAnchor::UpperLeft, menus::kCream);
    s->m_textDescription->lineSpacing = 1.25f;
    s->m_textClient = menus::MakeText("TextClient", dt, "", 30, {0, -kViewHeight / 2 + 110}, {detailW - 60, 50},
                                      TextAnchor::MiddleLeft, menus::kMuted);
    s->m_textLeftDay = menus::MakeText("TextLeftDay", dt, "", 30, {0, -kViewHeight / 2 + 50}, {detailW - 60, 50},
                                       TextAnchor::MiddleLeft, menus::kMuted);
    return root;
}

// Rows are placed by index alone and get their names later. Row 2 starts at 110 * 2 + 6 = 226 and
// is 98 high, which leaves 12 before the next.
UI_MissionRowUI* UI_MissionUI::MakeRow(int index) {
    using namespace engine;
    const float w = kListWidth - 20, h = kRowHeight - 12;
    Image* back = records::MakeItem(m_list, "Row" + std::to_string(index), {10, kRowHeight * index + 6}, {w, h}, true);
    auto* row = back->object()->AddComponent<UI_MissionRowUI>();
    back->object()->GetComponent<UI_MyButton>()->onClick.AddListener([row] { row->ButtonPress(); });
    row->m_baseUI = this;
    row->m_index = index;
    // Covers the whole row, so it must not take pointer hits meant for the button. It is made
    // before the name so that the text lies over it.
    row->m_imageSelTag = menus::MakePanel("ImageSelTag", &back->transform(), {0, 0}, {w, h}, Color(0.3f, 0.26f, 0.36f, 1));
    row->m_imageSelTag->raycastTarget = false;
    row->m_textName = menus::MakeText("TextName", &back->transform(), "", 32, {0, 0}, {w - 50, h},
                                      TextAnchor::MiddleLeft, menus::kCream);
    return row;
}

void UI_MissionUI::OpenUI() {
    records::Open(m_UI, "MissionUI", &UI_MissionUI::Refresh);
}

void UI_MissionUI::OnDestroy() {
    // A newer screen may already be registered, and its pointer must survive the end of this one.
    if (m_UI == this) m_UI = nullptr;
}

// Seven rows of 110 just reach the minimum of 770; eight need 880.
float UI_MissionUI::ContentHeight(int rows) { return std::max(kRowHeight * rows, kMinHeight); }

// Each id returned has a non-null plot at this moment, which RefreshList relies on when it reads
// the names.
std::vector<std::string> UI_MissionUI::ListPlots() {
    records::Skips skips("the mission list");
    std::vector<std::string> out;
    for (const std::string& id : Player::m_listExecutingPlot) {
        if (Plot(id)) out.push_back(id);
        else skips.Add(id);
    }
    return out;
}

std::vector<UI_MissionUI::MissionRow> UI_MissionUI::ListMissions() {
    records::Skips skips("the mission list");
    std::vector<MissionRow> out;
    for (const auto& m : Player::m_listMissionObject) {
        // Empty entries are dropped without being reported as skipped.
        if (!m) continue;
        // A mission whose client or item a removed mod took away cannot name itself.
        try {
            // All the texts are built before the row is added, so an exception in one of them
            // leaves no half-filled row. The row shares ownership of the mission.
            out.push_back({m, m->GetName(), m->GetDescription(), m->GetClientStr(),
                           LeftDayStr(m->m_leftDay, m->GetProgressStr())});
        } catch (const std::exception& e) {
            // The exception's message stands in for an id. Only this mission is left out; the loop
            // goes on with the next.
            skips.Add(std::string("a mission (") + e.what() + ")");
        }
    }
    return out;
}

// For 3 days and a progress of "1/5" the English text is "3 days left [1/5]".
std::string UI_MissionUI::LeftDayStr(int leftDay, const std::string& progress) {
    const std::string days = GlobalCtrl::GetNumStr(leftDay);
    if (GlobalCtrl::m_language == Language::English) return days + " days left" + " [" + progress + "]";
    return "剩余" + days + "天" + " [" + progress + "]";
}

// State 0 means the demon king is still to be beaten; any other value gives the free-life goal.
// BaseMissionDescription tests the same state, so name and text agree.
std::string UI_MissionUI::BaseMissionName() {
    return Player::m_gameState == 0 ? GlobalCtrl::Lang3("打败魔王", "打敗魔王", "Defeat the demon king")
                                    : GlobalCtrl::Lang3("自由生活", "自由生活", "Live as you like");
}

std::string UI_MissionUI::BaseMissionDescription() {
    if (Player::m_gameState != 0)
        return GlobalCtrl::Lang3("你已经打败魔王了，接下来请自由地生活吧。", "你已經打敗魔王了，接下來請自由地生活吧。",
                                 "You have defeated the Demon King. Please live as you like.");
    // The text is two pieces joined, each with its three languages in the same order; a change to
    // one piece has to keep the languages matched.
    return GlobalCtrl::Lang3(
               "在魔王的统领下，魔王军日益壮大，并且不断扩大领土。其他种族的可活动范围越来越小，面临着灭绝的危机。",
               "在魔王的統領下，魔王軍日益壯大，並且不斷擴大領土。其他種族的可活動範圍越來越小，面臨著滅絕的危機。",
               "The demon army is becoming stronger under the lead of demon king. They never stopped enlarging their "
               "territory. ") +
           GlobalCtrl::Lang3("为了拯救世界，女神委托你打败魔王，虽然困难重重，但是相信你可以办到的。",
                             "為了拯救世界，女神委托你打敗魔王，雖然困難重重，但是相信你可以辦到的。",
                             "The other races are threatened with extinction. The goddess hopes you can defeat the "
                             "demon king and save the world. ");
}

// The order matters: RefreshList makes the rows, RefreshStatic writes into row 0, and the press
// then sets highlight and details. Starting again at row 0 avoids keeping an index into the old
// lists.
void UI_MissionUI::Refresh() {
    RefreshList();
    RefreshStatic();
    MissionRowPress(0);
}

void UI_MissionUI::RefreshList() {
    m_listPlotID = ListPlots();
    m_listMission = ListMissions();
    const int plots = (int)m_listPlotID.size();
    // The 1 is the main goal, so there is at least one row even when both lists are empty.
    const int n = 1 + plots + (int)m_listMission.size();
    records::SetHeight(m_list, ContentHeight(n));
    records::ShowItems(m_listRow, n, [this](int i) { return MakeRow(i); });
    // Starts at 1 because RefreshStatic names row 0. With 2 plots, rows 1 and 2 take plots 0 and
    // 1, and row 4 takes mission 4 - 1 - 2 = 1.
    for (int i = 1; i < n; ++i)
        m_listRow[i]->m_textName->SetText(i <= plots ? Plot(m_listPlotID[i - 1])->m_name.GetStr()
                                                     : m_listMission[i - 1 - plots].name);
}

void UI_MissionUI::RefreshStatic() {
    m_textTitle->SetText(GlobalCtrl::Lang3("任务", "任務", "Mission"));
    m_listRow[0]->m_textName->SetText(BaseMissionName());
}

void UI_MissionUI::ShowBaseMission() {
    m_strB = BaseMissionDescription();
    m_textName->SetText(BaseMissionName());
    m_textDescription->SetText(m_strB);
    // The main goal has no client or deadline; without this the last selected mission's lines
    // would stay.
    m_textClient->SetText("");
    m_textLeftDay->SetText("");
}

void UI_MissionUI::MissionRowPress(int index) {
    // Goes over all the rows made, so the old highlight goes out as the new one comes on. An index
    // past the last entry leaves no highlight and keeps the details as they were.
    for (int i = 0; i < (int)m_listRow.size(); ++i) m_listRow[i]->m_imageSelTag->object()->SetActive(i == index);
    if (index == 0) {
        ShowBaseMission();
    } else if (index >= 1 && index <= (int)m_listPlotID.size()) {
        // Looked up again at the press, with a null test, as the table may have changed since the
        // list was filled.
        const GamePlot* plot = Plot(m_listPlotID[index - 1]);
        m_textName->SetText(plot ? plot->m_name.GetStr() : "");
        m_textDescription->SetText(plot ? plot->m_description.GetStr() : "");
        m_textClient->SetText("");
        m_textLeftDay->SetText("");
    } else if (index > (int)m_listPlotID.size() && index <= (int)(m_listPlotID.size() + m_listMission.size())) {
        // The branch has ensured that index is above the plot count, so the unsigned subtraction
        // cannot wrap: with 2 plots, row 3 is mission 0.
        const MissionRow& row = m_listMission[index - 1 - m_listPlotID.size()];
        m_textName->SetText(row.name);
        m_textDescription->SetText(row.description);
        m_textClient->SetText(row.client);
        m_textLeftDay->SetText(row.leftDay);
    }
}

void UI_MissionUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_MissionUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
