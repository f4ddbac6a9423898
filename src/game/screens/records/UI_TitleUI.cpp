/*
 * Shows a scrolling list of the titles open to the hero's career, each marked as held or not.
 * Refresh sets the caption, gathers the titles again from GlobalCtrl::m_listTitle, fits the
 * content height to their number and has records::ShowItems provide the rows, which MakeRow
 * builds. m_listTitle and m_listRow run in parallel, so row i shows title i.
 */
#include "game/screens/records/UI_TitleUI.h"

#include "engine/core/Statics.h"

#include <algorithm>

#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/records/RecordLayout.h"
#include "game/story/GameTitle.h"

using engine::Object;
using engine::TextAnchor;

UI_TitleUI* UI_TitleUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_TitleUI::m_UI);

// The view is as high as kMinHeight in the header, so a list too short to fill it gets content of
// exactly the view's height.
constexpr float kListWidth = 1560, kViewHeight = 760;

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_TitleUI", [] { return std::make_unique<UI_TitleUI>(); });
    engine::Templates::RegisterBehaviour("UI_TitleRowUI", [] { return std::make_unique<UI_TitleRowUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/TitleUI", &UI_TitleUI::Create);
    return true;
}();
}  // namespace

Object* UI_TitleUI::Create(engine::Transform* parent) {
    Object* root = menus::MakeScreenRoot("TitleUI", 20, parent);
    auto* s = root->AddComponent<UI_TitleUI>();
    // The page is 80 wider and 200 higher than the list, which leaves room for the title and the
    // close button.
    records::Page page = records::MakePage(&root->transform(), {kListWidth + 80, kViewHeight + 200});
    s->m_textTitle = page.title;
    page.close->onClick.AddListener([s] { s->ButtonClosePress(); });
    s->m_list = records::MakeList(page.body, {0, -45}, {kListWidth, kViewHeight});
    s->m_parentTransform = s->m_list.content;
    return root;
}

UI_TitleRowUI* UI_TitleUI::MakeRow(int index) {
    using namespace engine;
    // The box is 12 lower than the row step, with 6 left above and 6 below: row 2 begins at 170 *
    // 2 + 6 = 346 and ends at 504, and row 3 begins at 516.
    const float w = kListWidth - 20, h = kRowHeight - 12;
    Image* back = records::MakeItem(m_list, "Row" + std::to_string(index), {10, kRowHeight * index + 6}, {w, h}, false);
    auto* row = back->object()->AddComponent<UI_TitleRowUI>();
    Transform* t = &back->transform();
    // The name and the two long lines below it share a left edge 20 inside the row: 240 - 440 / 2
    // and 700 - 1360 / 2 both come to 20.
    row->m_textName = menus::MakeText("TextName", t, "", 36, {-w / 2 + 240, 42}, {440, 56}, TextAnchor::MiddleLeft,
                                      menus::kGold);
    row->m_textCondition = menus::MakeText("TextCondition", t, "", 28, {-w / 2 + 700, -10}, {1360, 44},
                                           TextAnchor::MiddleLeft, menus::kCream);
    row->m_textDescription = menus::MakeText("TextDescription", t, "", 26, {-w / 2 + 700, -52}, {1360, 40},
                                             TextAnchor::MiddleLeft, menus::kMuted);
    row->m_textState = menus::MakeText("TextState", t, "", 32, {w / 2 - 130, 42}, {220, 56}, TextAnchor::MiddleRight);
    return row;
}

void UI_TitleUI::OpenUI() {
    records::Open(m_UI, "TitleUI", &UI_TitleUI::Refresh);
}

void UI_TitleUI::OnDestroy() {
    // An instance that m_UI no longer points to leaves the pointer alone.
    if (m_UI == this) m_UI = nullptr;
}

std::vector<std::shared_ptr<GameTitle>> UI_TitleUI::ListTitles() {
    std::vector<std::shared_ptr<GameTitle>> out;
    // The career is carried over by its number, so PlayerCareer and EquipCareer must give the same
    // career the same value.
    const auto career = (EquipCareer)(int)Player::m_career;
    for (const auto& t : GlobalCtrl::m_listTitle)
        if (t && (t->m_career == EquipCareer::None || t->m_career == career)) out.push_back(t);
    return out;
}

// Three rows need 510 and get the minimum of 760; five rows get 850.
float UI_TitleUI::ContentHeight(int rows) { return std::max(kRowHeight * rows, kMinHeight); }

void UI_TitleUI::Refresh() {
    RefreshStatic();
    RefreshList();
}

void UI_TitleUI::RefreshStatic() { m_textTitle->SetText(GlobalCtrl::Lang3("称号", "稱號", "Title")); }

void UI_TitleUI::RefreshList() {
    m_listTitle = ListTitles();
    const int n = (int)m_listTitle.size();
    records::SetHeight(m_list, ContentHeight(n));
    // Has to come before the loop, which takes m_listRow[i] for each title without checking the
    // size.
    records::ShowItems(m_listRow, n, [this](int i) { return MakeRow(i); });
    for (int i = 0; i < n; ++i) {
        const GameTitle& t = *m_listTitle[i];
        UI_TitleRowUI& row = *m_listRow[i];
        row.m_textName->SetText(t.m_name.GetStr());
        row.m_textCondition->SetText(t.m_condition.GetStr());
        row.m_textDescription->SetText(t.m_description.GetStr());
        const bool held = Player::HasTitle(t.m_id.c_str());
        row.m_textState->SetText(held ? GlobalCtrl::Lang3("已获得", "已獲得", "Got")
                                      : GlobalCtrl::Lang3("未获得", "未獲得", "Ungotten"));
        row.m_textState->color = held ? records::kGreen : records::kGrey;
    }
}

void UI_TitleUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_TitleUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
