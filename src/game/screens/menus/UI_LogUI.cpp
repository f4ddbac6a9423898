/*
 * Shows the player's log as a scrolling list beside a column with the lives, the team capacity and
 * five buttons to the record screens. Create builds the frame and stores the widgets; Refresh
 * reads Player and GlobalCtrl and writes the current state into them, making rows through MakeRow
 * as the log grows. Refresh serves both Start and OpenUI, so it has to work on a fresh screen as
 * well as on one that already has rows. The screen only reads the log and does not change it.
 */
#include "game/screens/menus/UI_LogUI.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/GameLog.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/records/RecordLayout.h"
#include "game/screens/records/UI_FishingRecordUI.h"
#include "game/screens/records/UI_MonsterRecordUI.h"
#include "game/screens/records/UI_StatisticUI.h"
#include "game/screens/records/UI_TitleUI.h"

using engine::Object;
using engine::TextAnchor;

// Static, so its value does not depend on an open screen: closing or destroying the log leaves it
// as it is.
bool UI_LogUI::m_state = false;
UI_LogUI* UI_LogUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_LogUI::m_state, UI_LogUI::m_UI);
constexpr float kListWidth = 1180, kViewHeight = 760;

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_LogUI", [] { return std::make_unique<UI_LogUI>(); });
    engine::Templates::RegisterBehaviour("UI_LogRowUI", [] { return std::make_unique<UI_LogRowUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/LogUI", &UI_LogUI::Create);
    return true;
}();

// One line per side button, in the order simplified Chinese, traditional Chinese, English that
// Lang3 is given. The lines must keep the order of presses and kNames in Create, because the same
// index picks caption, name and action.
const char* const kButtons[5][3] = {
    {"钓鱼记录", "釣魚記錄", "Fishing Record"}, {"美食记录", "美食記錄", "Food Record"},
    {"讨伐记录", "討伐記錄", "Monster Record"}, {"统计", "統計", "Statistic"},
    {"称号", "稱號", "Title"},
};
}  // namespace

Object* UI_LogUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("LogUI", 20, parent);
    auto* s = root->AddComponent<UI_LogUI>();
    // The extra 560 is room for the side column. The panel is 1740 wide, so the list is centred at
    // -240 and spans -830 to 350, and the side column is centred at 610, its 470 wide texts
    // starting at 375.
    const float panelW = kListWidth + 560;
    records::Page page = records::MakePage(&root->transform(), {panelW, kViewHeight + 200});
    s->m_textTitle = page.title;
    page.close->onClick.AddListener([s] { s->ButtonClosePress(); });
    const float listX = -panelW / 2 + 40 + kListWidth / 2;
    s->m_list = records::MakeList(page.body, {listX, -45}, {kListWidth, kViewHeight});
    s->m_parentTransform = s->m_list.content;
    // Placed over the middle of the list, where it stands in for the rows while the log is empty.
    s->m_textTips = menus::MakeText("TextTips", page.body, "", 40, {listX, -45}, {600, 80}, TextAnchor::MiddleCenter,
                                    menus::kMuted);
    // The side column: lives, team capacity and the record buttons.
    const float sideX = panelW / 2 - 260;
    s->m_textLife = menus::MakeText("TextLife", page.body, "", 28, {sideX, 300}, {470, 90}, TextAnchor::MiddleCenter,
                                    menus::kCream);
    s->m_textTeamLevel = menus::MakeText("TextTeamLevel", page.body, "", 28, {sideX, 215}, {470, 60},
                                         TextAnchor::MiddleCenter, menus::kCream);
    void (UI_LogUI::*const presses[5])() = {&UI_LogUI::ButtonFishingRecordPress, &UI_LogUI::ButtonFoodRecordPress,
                                            &UI_LogUI::ButtonMonsterRecordPress, &UI_LogUI::ButtonStatisticPress,
                                            &UI_LogUI::ButtonTitlePress};
    static const char* const kNames[5] = {"ButtonFishingRecord", "ButtonFoodRecord", "ButtonMonsterRecord",
                                          "ButtonStatistic", "ButtonTitle"};
    for (int i = 0; i < 5; ++i) {
        // Steps down by 105 for a height of 86, which leaves a gap of 19: the centres run from 100
        // to -320.
        UI_MyButton* b = menus::MakeButton(kNames[i], page.body, "", {sideX, 100 - 105.0f * i}, {400, 86}, 32);
        s->m_textButton[i] = menus::LabelOf(b);
        // Copied so that the listener holds the member pointer itself; the presses array is gone
        // once Create returns.
        auto press = presses[i];
        b->onClick.AddListener([s, press] { (s->*press)(); });
    }
    return root;
}

// Builds the empty row for one index; Refresh writes its text. Offsets here grow downwards from
// the top: row 0 starts at 3 and row 1 at 73, each 64 high, so 6 stay free between them. Even and
// odd rows get different back colours to keep long lists readable.
UI_LogRowUI* UI_LogUI::MakeRow(int index) {
    const float w = kListWidth - 16, h = kRowHeight - 6;
    engine::Image* back = records::MakeItem(m_list, "Row" + std::to_string(index), {8, kRowHeight * index + 3}, {w, h},
                                            false);
    back->color = index % 2 == 0 ? records::kRowBack : engine::Color(0.11f, 0.1f, 0.16f, 0.92f);
    auto* row = back->object()->AddComponent<UI_LogRowUI>();
    engine::Transform* t = &back->transform();
    row->m_textDate = menus::MakeText("TextDate", t, "", 24, {-w / 2 + 150, 0}, {280, h}, TextAnchor::MiddleLeft);
    row->m_textLog = menus::MakeText("TextLog", t, "", 26, {150, 0}, {w - 320, h}, TextAnchor::MiddleLeft);
    return row;
}

void UI_LogUI::OpenUI() {
    // Passes Refresh along so that the opening code can fill the screen without knowing its type's
    // details.
    records::Open(m_UI, "LogUI", &UI_LogUI::Refresh);
}

void UI_LogUI::OnDestroy() {
    // Leaves the pointer alone if it already belongs to another instance.
    if (m_UI == this) m_UI = nullptr;
}

// Height for the given number of rows, with the view's height as the floor: 10 rows need 700 and
// get 760, 12 rows get 840. Zero rows also give 760.
float UI_LogUI::ContentHeight(int rows) { return std::max(kRowHeight * rows, kMinHeight); }

std::string UI_LogUI::LifeStr() {
    // The difficulty keeps its Chinese name in every language.
    const std::string name = Player::GetDifficultyStr(Player::m_difficulty, false, Player::m_isPlus);
    const std::string lives = GlobalCtrl::GetNumStr(Player::GetLife());
    switch (GlobalCtrl::m_language) {
        case Language::ChineseTc: return "[" + name + "] 剩余" + lives + "次復活機會";
        case Language::English: return "[" + name + "] " + lives + " chances of resurrection";
        // Simplified Chinese comes through here, as does any language without a case of its own.
        default: return "[" + name + "] 剩余" + lives + "次复活机会";
    }
}

std::string UI_LogUI::TeamLevelStr() {
    return GlobalCtrl::Lang3("队伍等级容量 : ", "隊伍等級容量 : ", "Team Level Capacity : ") +
           std::to_string(Player::GetFellowLevelLimit());
}

void UI_LogUI::Refresh() {
    const auto& log = Player::m_listLog;
    const int n = (int)log.size();
    m_textTitle->SetText(GlobalCtrl::Lang3("日志", "日誌", "Log"));
    m_textTips->SetText(n == 0 ? GlobalCtrl::Lang3("无记录", "無記錄", "No record") : "");
    for (int i = 0; i < 5; ++i) m_textButton[i]->SetText(GlobalCtrl::Lang3(kButtons[i][0], kButtons[i][1], kButtons[i][2]));
    m_textLife->SetText(LifeStr());
    m_textTeamLevel->SetText(TeamLevelStr());
    // Height and rows are brought up to the log's size before the loop below, which indexes
    // m_listRow up to n - 1 and relies on those rows being there.
    records::SetHeight(m_list, ContentHeight(n));
    records::ShowItems(m_listRow, n, [this](int i) { return MakeRow(i); });
    for (int i = 0; i < n; ++i) {
        UI_LogRowUI& row = *m_listRow[i];
        const GameLog* entry = log[i];
        // A null entry blanks the row instead of leaving the text it showed before.
        row.m_textDate->SetText(entry ? entry->m_date : "");
        row.m_textLog->SetText(entry ? entry->m_description : "");
        // Entries of the current day are white, older ones and null entries grey. The colour is
        // set on each refresh because a row that was white yesterday must turn grey once the day
        // moves on.
        const engine::Color c = entry && entry->m_day == Player::m_day ? records::kWhite : records::kGrey;
        row.m_textDate->color = c;
        row.m_textLog->color = c;
    }
}

void UI_LogUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }
void UI_LogUI::ButtonFishingRecordPress() { UI_FishingRecordUI::OpenUI(0); }
// Food shares the fishing record screen; the argument, 0 or 1, tells the two apart.
void UI_LogUI::ButtonFoodRecordPress() { UI_FishingRecordUI::OpenUI(1); }
void UI_LogUI::ButtonMonsterRecordPress() { UI_MonsterRecordUI::OpenUI(); }
void UI_LogUI::ButtonStatisticPress() { UI_StatisticUI::OpenUI(); }
void UI_LogUI::ButtonTitlePress() { UI_TitleUI::OpenUI(); }

void UI_LogUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
