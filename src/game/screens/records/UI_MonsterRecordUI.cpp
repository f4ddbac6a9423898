/*
 * Shows the monsters killed on two pages, ordinary monsters and the demon army, which share one
 * set of boxes. Refresh writes the fixed texts and opens page 0; ButtonPagePress then filters that
 * page's ids, sizes the list and rewrites the boxes. m_listMonsterID always belongs to the page
 * shown, so a box's index leads ButtonBoxPress to the right monster, whose card it opens. The kill
 * counts come from the player and the rest from the monster table, so an id needs an entry in
 * both.
 */
#include "game/screens/records/UI_MonsterRecordUI.h"

#include "engine/core/Statics.h"

#include <algorithm>

#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/records/RecordLayout.h"
#include "game/screens/menus/UI_AttributeUI.h"
#include "game/screens/records/RecordSkips.h"

using engine::Color;
using engine::Object;
using engine::TextAnchor;

UI_MonsterRecordUI* UI_MonsterRecordUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_MonsterRecordUI::m_UI);

// The box width follows from the list width and the number per row, so changing either keeps the
// columns filling the list.
constexpr float kListWidth = 1700, kViewHeight = 780, kBoxWidth = kListWidth / UI_MonsterRecordUI::kBoxesPerRow;

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_MonsterRecordUI", [] { return std::make_unique<UI_MonsterRecordUI>(); });
    engine::Templates::RegisterBehaviour("UI_MonsterRecordBoxUI",
                                         [] { return std::make_unique<UI_MonsterRecordBoxUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/MonsterRecordUI", &UI_MonsterRecordUI::Create);
    return true;
}();

// Returns the player's own list by reference, without a copy. Page 0 is the ordinary monsters and
// any other number the demon army.
const std::vector<std::string>& PageList(int page) { return page == 0 ? Player::m_listMonster : Player::m_listDemonArmy; }
}  // namespace

void UI_MonsterRecordBoxUI::ButtonPress() {
    if (m_baseUI) m_baseUI->ButtonBoxPress(m_index);
}

Object* UI_MonsterRecordUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("MonsterRecordUI", 20, parent);
    auto* s = root->AddComponent<UI_MonsterRecordUI>();
    records::Page page = records::MakePage(&root->transform(), {kListWidth + 60, kViewHeight + 200});
    s->m_textTitle = page.title;
    page.close->onClick.AddListener([s] { s->ButtonClosePress(); });
    const float tabY = kViewHeight / 2 + 10;
    for (int i = 0; i < 2; ++i) {
        // The tab centres are at -850 + 130 = -720 and -470; with a width of 230 that leaves a gap
        // of 20.
        UI_MyButton* tab = menus::MakeButton("ButtonPage" + std::to_string(i), page.body, "",
                                             {-kListWidth / 2 + 130 + 250.0f * i, tabY}, {230, 64}, 30);
        s->m_textPage[i] = menus::LabelOf(tab);
        // A thin gold line at the lower edge of the tab, switched on for the page shown.
        s->m_imagePage[i] = ui::CreateImage("ImagePage", &tab->transform(), {0, -36}, {200, 6}, menus::kGold);
        s->m_imagePage[i]->raycastTarget = false;
        // i is captured by value, since the listener runs long after the loop variable is gone.
        tab->onClick.AddListener([s, i] { s->ButtonPagePress(i); });
    }
    s->m_textProgress = menus::MakeText("TextProgress", page.body, "", 32, {kListWidth / 2 - 260, tabY}, {300, 60},
                                        TextAnchor::MiddleRight, menus::kCream);
    s->m_list = records::MakeList(page.body, {0, -60}, {kListWidth, kViewHeight});
    s->m_parentTransform = s->m_list.content;
    s->m_textTips = menus::MakeText("TextTips", page.body, "", 40, {0, -60}, {600, 80}, TextAnchor::MiddleCenter,
                                    menus::kMuted);
    return root;
}

// Makes an empty box for a position; the monster is put in by ButtonPagePress, so the same box can
// serve either page.
UI_MonsterRecordBoxUI* UI_MonsterRecordUI::MakeBox(int index) {
    using namespace engine;
    const int col = index % kBoxesPerRow, row = index / kBoxesPerRow;
    const engine::Vector2 size{kBoxWidth - 12, kBoxRowHeight - 14};
    Image* back = records::MakeItem(m_list, "Box" + std::to_string(index),
                                    {kBoxWidth * col + 6, 10 + kBoxRowHeight * row}, size, true);
    auto* box = back->object()->AddComponent<UI_MonsterRecordBoxUI>();
    back->object()->GetComponent<UI_MyButton>()->onClick.AddListener([box] { box->ButtonPress(); });
    Transform* t = &back->transform();
    box->m_baseUI = this;
    box->m_index = index;
    // The red backing is made for each box but shown just for bosses. It comes before the picture
    // so that the picture lies over it.
    box->m_imageFrame = menus::MakePanel("ImageFrame", t, {0, 8}, {size.x - 8, size.y - 24}, Color(0.3f, 0.1f, 0.1f, 1));
    box->m_imageFrame->raycastTarget = false;
    box->m_image = ui::CreateImage("Image", t, {0, 12}, {size.x - 30, size.y - 50});
    box->m_image->preserveAspect = true;
    box->m_image->raycastTarget = false;
    box->m_textLevel = menus::MakeText("TextLevel", t, "", 22, {-size.x / 2 + 34, size.y / 2 - 18}, {60, 30},
                                       TextAnchor::MiddleLeft, menus::kGold);
    box->m_textNum = menus::MakeText("TextNum", t, "", 24, {0, -size.y / 2 + 18}, {size.x - 10, 32},
                                     TextAnchor::MiddleCenter, menus::kCream);
    return box;
}

void UI_MonsterRecordUI::OpenUI() {
    records::Open(m_UI, "MonsterRecordUI", &UI_MonsterRecordUI::Refresh);
}

void UI_MonsterRecordUI::OnDestroy() {
    // Leaves the pointer alone if another instance has taken it over.
    if (m_UI == this) m_UI = nullptr;
}

// The extra 10 is the gap MakeBox leaves above the first row; without it the last row would reach
// past the content. Short pages are raised to kMinHeight.
float UI_MonsterRecordUI::ContentHeight(int boxes) {
    return std::max(kBoxRowHeight * records::RowsOf(boxes, kBoxesPerRow) + 10, kMinHeight);
}

// An id must be in the table, have a non-null monster and have a kill count. ButtonPagePress
// depends on all three, as it dereferences the entry and reads the count with at(), which throws
// on a missing key.
std::vector<std::string> UI_MonsterRecordUI::ListPage(int page) {
    records::Skips skips("the monster record");
    std::vector<std::string> out;
    for (const std::string& id : PageList(page)) {
        auto it = GlobalCtrl::m_dicMonster.find(id);
        if (it == GlobalCtrl::m_dicMonster.end() || !it->second ||
            Player::m_dicKillNum.find(id) == Player::m_dicKillNum.end())
            skips.Add(id);
        else
            out.push_back(id);
    }
    return out;
}

// Page 1 counts the demons and page 0 the others, over the whole monster table. With 12 demons in
// it and 5 recorded, page 1 shows 5 against 12.
std::string UI_MonsterRecordUI::ProgressStr(int page, int recorded) {
    int total = 0;
    for (const auto& [id, m] : GlobalCtrl::m_dicMonster)
        if (m && m->m_isDemon == (page == 1)) ++total;
    return GlobalCtrl::GetNumStr(recorded) + "/" + GlobalCtrl::GetNumStr(total);
}

void UI_MonsterRecordUI::Refresh() {
    // ButtonPagePress ignores the page already shown. Without this reset, a refresh while page 0
    // is up would keep the old boxes and counts.
    m_curPage = -1;
    m_textTitle->SetText(GlobalCtrl::Lang3("讨伐记录", "討伐記錄", "Monster Record"));
    m_textTips->SetText(GlobalCtrl::Lang3("无记录", "無記錄", "No record"));
    m_textPage[0]->SetText(GlobalCtrl::Lang3("魔物", "魔物", "Monster"));
    m_textPage[1]->SetText(GlobalCtrl::Lang3("魔王军", "魔王軍", "Demon Army"));
    ButtonPagePress(0);
}

void UI_MonsterRecordUI::ButtonPagePress(int index) {
    // Nothing has been changed yet when this returns, so a repeated press or a page other than 0
    // and 1 leaves the screen as it is.
    if (index == m_curPage || index < 0 || index > 1) return;
    m_curPage = index;
    for (int i = 0; i < 2; ++i) m_imagePage[i]->SetEnabled(i == index);
    m_listMonsterID = ListPage(index);
    const int n = (int)m_listMonsterID.size();
    records::SetHeight(m_list, ContentHeight(n));
    // Must come before the loop, which expects a box for each of the n ids.
    records::ShowItems(m_listRow, n, [this](int i) { return MakeBox(i); });
    for (int i = 0; i < n; ++i) {
        // Neither at() here nor the one for the kill count can throw, because ListPage has just
        // checked both tables.
        const Monster& m = *GlobalCtrl::m_dicMonster.at(m_listMonsterID[i]);
        UI_MonsterRecordBoxUI& box = *m_listRow[i];
        box.m_image->SetSprite(m.GetSpritePath());
        // Set both ways on each fill, since the box may have shown a boss on the other page.
        box.m_imageFrame->object()->SetActive(m.m_isBoss);
        box.m_textLevel->SetText(GlobalCtrl::GetNumStr(m.m_info.m_level));
        box.m_textNum->SetText("x" + GlobalCtrl::GetNumStr(Player::m_dicKillNum.at(m_listMonsterID[i])));
    }
    // The text was set in Refresh; a page change just shows or hides it.
    m_textTips->object()->SetActive(n == 0);
    m_textProgress->SetText(ProgressStr(index, n));
}

void UI_MonsterRecordUI::ButtonBoxPress(int index) {
    if (index < 0 || index >= (int)m_listMonsterID.size()) return;
    // Searched again rather than trusted from the filling: an id gone from the table since then
    // opens no card.
    auto it = GlobalCtrl::m_dicMonster.find(m_listMonsterID[index]);
    if (it != GlobalCtrl::m_dicMonster.end()) UI_AttributeUI::OpenMonster(it->second, nullptr);
}

void UI_MonsterRecordUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_MonsterRecordUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
