/*
 * Shows ten counters of the hero as label and value rows. Create lays the rows out once with empty
 * texts, and RefreshText writes them on each opening, hides the first four for careers other than
 * Archer and closes the gap they leave. The row number ties everything together: kLabels, Values()
 * and the two text arrays all follow the same order.
 */
#include "game/screens/records/UI_StatisticUI.h"

#include "engine/core/Statics.h"

#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/records/RecordLayout.h"

using engine::Object;
using engine::TextAnchor;

UI_StatisticUI* UI_StatisticUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_StatisticUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_StatisticUI", [] { return std::make_unique<UI_StatisticUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/StatisticUI", &UI_StatisticUI::Create);
    return true;
}();

// Each row gives Simplified Chinese, Traditional Chinese and English, the order in which Lang3
// takes them. A new or moved row needs the same change in Values(), because RefreshText pairs the
// two by index alone.
const char* const kLabels[UI_StatisticUI::kRowNum][3] = {
    {"手动瞄准射击次数(>3m)", "手動瞄準射擊次數(>3m)", "Manual shoot count (>3m)"},
    {"命中次数(>3m)", "命中次數(>3m)", "Hit count (>3m)"},
    {"命中2x次数(>3m)", "命中2x次數(>3m)", "2x hit count (>3m)"},
    {"命中4x次数(>3m)", "命中4x次數(>3m)", "4x hit count (>3m)"},
    {"屠龙次数", "屠龍次數", "Dragon slay count"},
    {"打工次数", "打工次數", "Work count"},
    {"种田次数", "種田次數", "Harvest count"},
    {"锻造次数", "鍛造次數", "Forge count"},
    {"神之试炼", "神之試煉", "Trial of God"},
    {"大峡谷防守", "大峽谷防守", "Defence of Grand Canyon"},
};

// The step from one row to the next, before the archer's extra gap: slot 3 stands at 300 - 198 =
// 102 and slot 4 at 300 - 264 - 20 = 16, so 86 apart instead of 66.
constexpr float kRowH = 66;
// Rows stand from the top; the archer's four are set a little apart from the rest.
float RowY(int slot, bool archer) { return 300 - kRowH * slot - (archer && slot >= 4 ? 20 : 0); }

// A hit counter with its share of the manual shots; "0" before the first shot.
std::string WithPercent(int hits) {
    const int shots = Player::m_manualShootNum;
    // Also keeps the division below from dividing by zero.
    if (shots <= 0) return "0";
    // The product is widened to 64 bits, so a large hit count times 100 does not overflow an int.
    // The division drops the fraction: 2 hits in 3 shots give "2 (66%)".
    return GlobalCtrl::GetNumStr(hits) + " (" + std::to_string((long long)hits * 100 / shots) + "%)";
}
}  // namespace

Object* UI_StatisticUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("StatisticUI", 20, parent);
    auto* s = root->AddComponent<UI_StatisticUI>();
    const float w = 1200;
    records::Page page = records::MakePage(&root->transform(), {w, 880});
    s->m_textTitle = page.title;
    page.close->onClick.AddListener([s] { s->ButtonClosePress(); });
    // Rows 0 to 3 hang under a parent of their own, so one SetActive in RefreshText hides them
    // together.
    s->m_partArcher = ui::CreateRect("PartArcher", page.body, {0, 0}, {w, 880})->object();
    for (int i = 0; i < kRowNum; ++i) {
        Transform* parentOf = i < 4 ? &s->m_partArcher->transform() : page.body;
        // Placed as for an Archer; RefreshText moves rows 4 and up when the career is another.
        const float y = RowY(i, true);
        Image* back = ui::CreateImage("Row" + std::to_string(i), parentOf, {0, y}, {w - 120, kRowH - 8},
                                      i % 2 == 0 ? records::kRowBack : Color(1, 1, 1, 0.04f));
        back->raycastTarget = false;
        s->m_textStatic[i] = menus::MakeText("TextStatic" + std::to_string(i), &back->transform(), "", 32,
                                             {-220, 0}, {600, kRowH}, TextAnchor::MiddleLeft, menus::kMuted);
        s->m_textDynamic[i] = menus::MakeText("TextDynamic" + std::to_string(i), &back->transform(), "", 32,
                                              {300, 0}, {420, kRowH}, TextAnchor::MiddleRight, menus::kCream);
    }
    return root;
}

void UI_StatisticUI::OpenUI() {
    records::Open(m_UI, "StatisticUI", &UI_StatisticUI::RefreshText);
}

void UI_StatisticUI::OnDestroy() {
    // Only the instance m_UI points to clears it, so a late destruction of an older one does not
    // lose a newer screen.
    if (m_UI == this) m_UI = nullptr;
}

std::array<std::string, UI_StatisticUI::kRowNum> UI_StatisticUI::Values() {
    return {GlobalCtrl::GetNumStr(Player::m_manualShootNum),
            WithPercent(Player::m_manualHitNum[0]),
            WithPercent(Player::m_manualHitNum[1]),
            WithPercent(Player::m_manualHitNum[2]),
            GlobalCtrl::GetNumStr(Player::m_dragonSlayNum),
            GlobalCtrl::GetNumStr(Player::m_workTime),
            GlobalCtrl::GetNumStr(Player::m_harvestTime),
            GlobalCtrl::GetNumStr(Player::m_forgeTime),
            GlobalCtrl::GetNumStr(Player::m_godTrailNum),
            GlobalCtrl::GetNumStr(Player::m_canyonDefenceNum)};
}

void UI_StatisticUI::RefreshText() {
    const bool archer = Player::m_career == PlayerCareer::Archer;
    m_partArcher->SetActive(archer);
    // Without the archer rows the others move up to the top.
    for (int i = 4; i < kRowNum; ++i)
        if (auto* back = engine::RectTransform::Of(m_textStatic[i]->transform().parent()->object()))
            back->SetAnchoredPosition({0, RowY(archer ? i : i - 4, archer)});
    m_textTitle->SetText(GlobalCtrl::Lang3("统计", "統計", "Statistic"));
    const auto values = Values();
    // The archer rows are written even while hidden, so they hold current values whenever their
    // part is switched on.
    for (int i = 0; i < kRowNum; ++i) {
        m_textStatic[i]->SetText(GlobalCtrl::Lang3(kLabels[i][0], kLabels[i][1], kLabels[i][2]));
        m_textDynamic[i]->SetText(values[i]);
    }
}

void UI_StatisticUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_StatisticUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
