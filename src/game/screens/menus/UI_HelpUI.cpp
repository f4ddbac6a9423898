/*
 * Registers the help screen's behaviours and builder by name during static initialisation, so the
 * screen can later be opened by name. Create lays out the frame with empty captions and an empty
 * list; InitUI then supplies the words, sizes the list and adds rows through MakeRow. InitUI runs
 * from Start on a new screen and from OpenUI on one that already exists. Rows stay in m_listRow
 * and are used again, so a later opening overwrites their text.
 */
#include "game/screens/menus/UI_HelpUI.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "game/content/GameTips.h"
#include "game/core/GlobalCtrl.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/menus/UI_AboutScreens.h"

using engine::Object;

UI_HelpUI* UI_HelpUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_HelpUI::m_UI);

constexpr float kListWidth = 1400, kViewHeight = 760;
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_HelpUI", [] { return std::make_unique<UI_HelpUI>(); });
    engine::Templates::RegisterBehaviour("UI_HelpRowUI", [] { return std::make_unique<UI_HelpRowUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/HelpUI", &UI_HelpUI::Create);
    return true;
}();
}  // namespace

// The captions start empty because their words depend on the language, which InitUI reads. InitUI
// uses the pointers stored in s without a null check, so they must be set here before it runs.
Object* UI_HelpUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("HelpUI", 25, parent);
    auto* s = root->AddComponent<UI_HelpUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.6f);
    Image* panel = menus::MakePanel("Panel", rt, {0, -10}, {kListWidth + 60, kViewHeight + 200}, menus::kPlateOpaque);
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "", 48, {0, kViewHeight / 2 + 50}, {600, 70},
                                     TextAnchor::MiddleCenter, menus::kGold);
    RectTransform* view = ui::CreateRect("ScrollView", pt, {0, -20}, {kListWidth, kViewHeight});
    auto* mask = view->object()->AddComponent<Image>();
    mask->color = Color(0, 0, 0, 0.25f);
    // Clips the rows to the view, since the content below it can be taller than 760.
    view->object()->AddComponent<RectMask>();
    s->m_scroll = view->object()->AddComponent<ScrollRect>();
    RectTransform* content = ui::CreateRect("Content", &view->transform(), {0, 0}, {kListWidth, kViewHeight}, {0.5f, 1});
    // With anchor and pivot at the top centre, a taller content grows downwards and the rows keep
    // their distance from its top edge.
    content->SetPivot({0.5f, 1});
    s->m_scroll->content = content;
    s->m_parentTransform = content;
    UI_MyButton* about = menus::MakeButton("ButtonAboutGame", pt, "", {-kListWidth / 2 + 150, kViewHeight / 2 + 50},
                                           {260, 76}, 30);
    s->m_textAboutGame = menus::LabelOf(about);
    about->onClick.AddListener([s] { s->ButtonAboutGamePress(); });
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "✕", {kListWidth / 2 - 10, kViewHeight / 2 + 50},
                                           {84, 84}, 36, SoundType::ButtonCancelPress);
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    return root;
}

// Appends one empty row at the next free place. The index is the current list size, so the push at
// the end must happen once per row: row 0 is centred at -55, row 1 at -165. Across the width of
// 1380 the name spans -670 to -370 and the description -330 to 670.
UI_HelpRowUI* UI_HelpUI::MakeRow() {
    using namespace engine;
    const int k = (int)m_listRow.size();
    RectTransform* r = ui::CreateRect("Row" + std::to_string(k), &m_parentTransform->transform(),
                                      {0, -kRowHeight * (k + 0.5f)}, {kListWidth - 20, kRowHeight - 10}, {0.5f, 1});
    auto* back = r->object()->AddComponent<Image>();
    back->color = Color(0.14f, 0.13f, 0.2f, 0.92f);
    back->raycastTarget = false;
    auto* row = r->object()->AddComponent<UI_HelpRowUI>();
    const float w = kListWidth - 20;
    row->m_textName = menus::MakeText("TextName", &r->transform(), "", 32, {-w / 2 + 170, 0}, {300, 90},
                                      TextAnchor::MiddleLeft, menus::kGold);
    row->m_textDescription = menus::MakeText("TextDescription", &r->transform(), "", 26, {170, 0}, {w - 380, 96},
                                             TextAnchor::MiddleLeft);
    m_listRow.push_back(row);
    return row;
}

void UI_HelpUI::OpenUI() {
    // Taken before Open, which receives m_UI and may change it. A new screen is filled by its own
    // Start; an existing one does not start again, so it is filled here.
    bool existed = m_UI != nullptr;
    if (UI_HelpUI* ui = UI_Base::Open(m_UI, "HelpUI", true); ui && existed) ui->InitUI();
}

void UI_HelpUI::OnDestroy() {
    // The check keeps an old screen that is destroyed late from clearing the pointer to a newer
    // one.
    if (m_UI == this) m_UI = nullptr;
}

void UI_HelpUI::InitUI() {
    m_textTitle->SetText(GlobalCtrl::Lang3("帮助", "幫助", "Help"));
    m_textAboutGame->SetText(GlobalCtrl::Lang3("关于游戏", "關於遊戲", "About Game"));
    const auto& tips = GlobalCtrl::m_listTips;
    // Never lower than the view: 5 tips need 550 and get 760, while 10 tips get 1100.
    const float height = std::max(kRowHeight * (float)tips.size(), 760.0f);
    // Skipped when the height is unchanged, so reopening the same list leaves the scroll position
    // alone.
    if (m_parentTransform->sizeDelta().y != height) {
        m_scroll->SetContentHeight(height);  // also back to the top
    }
    while (m_listRow.size() < tips.size()) MakeRow();
    // Runs over the rows, not the tips, so that rows left over from a longer table are hidden.
    for (size_t i = 0; i < m_listRow.size(); ++i) {
        UI_HelpRowUI* row = m_listRow[i];
        row->object()->SetActive(i < tips.size());
        if (i >= tips.size() || !tips[i]) continue;
        row->m_textName->SetText(tips[i]->m_name.GetStr());
        row->m_textDescription->SetText(tips[i]->m_description.GetStr());
    }
}

void UI_HelpUI::ButtonAboutGamePress() { UI_AboutGameUI::OpenUI(); }

void UI_HelpUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_HelpUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
