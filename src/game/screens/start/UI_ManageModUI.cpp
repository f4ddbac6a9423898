/*
 * Runs the screen that lists the mods found, loads the one pressed and removes the one in use.
 * OpenUI leads to InitUI, which fills ModManager::m_listModInfo when it is empty and refreshes the
 * buttons and rows. A pressed row reports its index to RowPress, which checks the mod's version
 * before loading. Loading and removing run as routines behind m_partCover, whose active state also
 * serves as the busy flag; both finish by setting m_isFinish and closing the screen.
 */
#include "game/screens/start/UI_ManageModUI.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Templates.h"
#include "engine/ui/UI.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/core/UI_Widgets.h"
#include "game/screens/menus/UI_AboutScreens.h"

using engine::Color;
using engine::Object;
using engine::RectTransform;
using engine::Vector2;

UI_ManageModUI* UI_ManageModUI::m_UI = nullptr;
// Set once a load or a removal has run its course, also when the chosen mod could not be read.
bool UI_ManageModUI::m_isFinish = false;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_ManageModUI::m_UI, UI_ManageModUI::m_isFinish);


constexpr float kRowStep = 130;     // row height plus the gap below it
// Also the least height of the content, see GetListHeight.
constexpr float kViewHeight = 760;  // the visible part of the list

// Both the screen and its row are registered by name, because RefreshList creates rows through
// Templates::Instantiate and not by calling the row's Create.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_ManageModUI", [] { return std::make_unique<UI_ManageModUI>(); });
    engine::Templates::RegisterBehaviour("UI_ManageModRowUI", [] { return std::make_unique<UI_ManageModRowUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/ManageModUI", &UI_ManageModUI::Create);
    engine::Templates::RegisterBuilder("UIPrefab/ManageModRowUI", &UI_ManageModRowUI::Create);
    return true;
}();

void ShowTip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

engine::Text* MakeText(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                       Vector2 pos, Vector2 size, engine::TextAnchor align, Color color) {
    engine::Text* t = engine::ui::CreateText(name, parent, text, fontSize, pos, size);
    t->alignment = align;
    t->color = color;
    // Keeps the label from catching the pointer in place of the button or row beneath it.
    t->raycastTarget = false;
    return t;
}

// The image is both the button's look and its pointer target. The label is a child that must keep
// the name "Text", because UI_ManageModUI::Create looks it up by that name for the about and
// points buttons.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const std::string& label, Vector2 pos,
                           Vector2 size, Color back, SoundType sound = SoundType::ButtonPress) {
    using namespace engine;
    Image* img = ui::CreateImage(name, parent, pos, size, back);
    auto* b = img->object()->AddComponent<UI_MyButton>();
    b->targetGraphic = img;
    b->m_soundType = sound;
    Object* t = Object::Create("Text", &img->transform());
    t->AddComponent<RectTransform>()->Stretch();
    auto* text = t->AddComponent<Text>();
    text->SetText(label);
    text->fontSize = 34;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color(0.98f, 0.95f, 0.86f, 1);
    text->raycastTarget = false;
    return b;
}

// A rectangle hung from the top edge of its parent.
void HangFromTop(RectTransform* r, float y) {
    // With anchors and pivot both on the top edge, y is the distance from the parent's top,
    // negative going down. Rows therefore keep their place when RefreshList changes the content's
    // height.
    r->SetAnchors({0.5f, 1}, {0.5f, 1});
    r->SetPivot({0.5f, 1});
    r->SetAnchoredPosition({0, y});
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Templates

Object* UI_ManageModRowUI::Create(engine::Transform* parent) {
    using namespace engine;
    // The whole row is the button, so a press anywhere on its back image counts.
    Image* back = ui::CreateImage("ManageModRow", parent, {0, 0}, {1380, kHeight}, Color(0.16f, 0.17f, 0.23f, 0.95f));
    auto* button = back->object()->AddComponent<UI_MyButton>();
    button->targetGraphic = back;
    auto* row = back->object()->AddComponent<UI_ManageModRowUI>();
    Transform* t = &back->transform();
    row->m_textName = MakeText("TextName", t, "", 40, {-120, 22}, {1080, 56}, TextAnchor::MiddleLeft,
                               Color(1, 0.96f, 0.88f, 1));
    row->m_textPath = MakeText("TextPath", t, "", 24, {-120, -32}, {1080, 36}, TextAnchor::MiddleLeft,
                               Color(0.7f, 0.72f, 0.78f, 1));
    // A long folder path runs on past its box instead of wrapping onto a second line that the box
    // has no height for.
    row->m_textPath->horizontalOverflow = HorizontalOverflow::Overflow;
    row->m_textVersion = MakeText("TextVersion", t, "", 34, {560, 0}, {220, 56}, TextAnchor::MiddleRight,
                                  UI_ManageModUI::GetVersionColor(0));
    // The listener goes through the row and not a fixed index, since RefreshList sets m_index anew
    // each time.
    button->onClick.AddListener([row] { row->ButtonPress(); });
    return back->object();
}

Object* UI_ManageModUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = ui::CreateCanvas("ManageModUI", 20, parent);
    root->AddComponent<CanvasGroup>();
    auto* s = root->AddComponent<UI_ManageModUI>();
    Transform* rt = &root->transform();

    // Dims what lies below and keeps pointers from reaching it.
    ui::CreateStretched("Dim", rt)->object()->AddComponent<Image>()->color = Color(0, 0, 0, 0.55f);
    Image* panel = ui::CreateImage("Panel", rt, {0, 0}, {1560, 1020}, Color(0.07f, 0.08f, 0.11f, 0.97f));
    Transform* pt = &panel->transform();

    s->m_textTitle = MakeText("TextTitle", pt, "Mod管理", 52, {0, 0}, {800, 80}, TextAnchor::MiddleCenter,
                              Color(1, 0.93f, 0.75f, 1));
    HangFromTop(RectTransform::Of(s->m_textTitle->object()), -20);
    s->m_textModVer = MakeText("TextModVer", pt, "", 30, {0, 0}, {400, 60}, TextAnchor::MiddleLeft,
                               Color(0.75f, 0.77f, 0.82f, 1));
    {
        // Pinned to the panel's top left corner, 40 in and 30 down.
        RectTransform* r = RectTransform::Of(s->m_textModVer->object());
        r->SetAnchors({0, 1}, {0, 1});
        r->SetPivot({0, 1});
        r->SetAnchoredPosition({40, -30});
    }
    s->m_buttonClose = MakeButton("ButtonClose", pt, "关闭", {0, 0}, {160, 70}, Color(0.42f, 0.16f, 0.16f, 1),
                                  SoundType::ButtonCancelPress);
    {
        // Pinned to the top right corner in the same way, so both offsets are negative.
        RectTransform* r = RectTransform::Of(s->m_buttonClose->object());
        r->SetAnchors({1, 1}, {1, 1});
        r->SetPivot({1, 1});
        r->SetAnchoredPosition({-30, -25});
    }

    // The list: a masked view scrolling a content rectangle whose height is set in code.
    Image* view = ui::CreateImage("ListView", pt, {0, 0}, {1400, kViewHeight}, Color(1, 1, 1, 0.03f));
    HangFromTop(RectTransform::Of(view->object()), -115);
    view->object()->AddComponent<RectMask>();
    auto* scroll = view->object()->AddComponent<ScrollRect>();
    RectTransform* content = ui::CreateRect("Content", &view->transform(), {0, 0}, {0, kViewHeight});
    // Anchored across the full width of the view's top edge: a size delta of 0 in x means as wide
    // as the view, while y is the real height. RefreshList changes y only.
    content->SetAnchors({0, 1}, {1, 1});
    // The pivot on the top edge makes the content grow downward, and position 0 means scrolled to
    // the top.
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, kViewHeight});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    s->m_parentTransform = content;

    // The buttons below the list.
    s->m_buttonRemoveMod = MakeButton("ButtonRemoveMod", pt, "移除Mod", {-480, -445}, {300, 80},
                                      Color(0.45f, 0.2f, 0.12f, 1));
    s->m_buttonAboutMod = MakeButton("ButtonAboutMod", pt, "关于Mod", {-160, -445}, {300, 80},
                                     Color(0.2f, 0.26f, 0.4f, 1));
    // MakeButton returns only the button, so its label is fetched by name.
    s->m_textAboutMod = RectTransform::Of(s->m_buttonAboutMod->object())->transform().Find("Text")
                            ->object()->GetComponent<Text>();
    s->m_buttonDownload = MakeButton("ButtonDownload", pt, "下载Mod", {160, -445}, {300, 80},
                                     Color(0.16f, 0.34f, 0.22f, 1));
    // The points counter, on its button.
    s->m_buttonAdNum = MakeButton("ButtonAdNum", pt, "", {480, -445}, {300, 80}, Color(0.3f, 0.28f, 0.16f, 1));
    s->m_textAdNum = RectTransform::Of(s->m_buttonAdNum->object())->transform().Find("Text")
                         ->object()->GetComponent<Text>();

    // Drawn over everything while a load or removal runs; it swallows pointers.
    RectTransform* cover = ui::CreateStretched("PartCover", rt);
    cover->object()->AddComponent<Image>()->color = Color(0, 0, 0, 0.7f);
    s->m_textFinish = MakeText("TextFinish", &cover->transform(), "正在处理Mod，请稍候…", 44, {0, 0}, {1200, 80},
                               TextAnchor::MiddleCenter, Color(1, 0.95f, 0.85f, 1));
    s->m_partCover = cover->object();
    // Hidden until RowPress or ButtonRemoveModPress shows it. While it is active, those two and
    // Update refuse further input.
    s->m_partCover->SetActive(false);

    // The listeners hold a plain pointer to the screen, which works because the buttons are
    // descendants of the screen's own object.
    s->m_buttonClose->onClick.AddListener([s] { s->ButtonClosePress(); });
    s->m_buttonRemoveMod->onClick.AddListener([s] { s->ButtonRemoveModPress(); });
    s->m_buttonAboutMod->onClick.AddListener([s] { s->ButtonAboutModPress(); });
    s->m_buttonDownload->onClick.AddListener([s] { s->ButtonDownloadPress(); });
    s->m_buttonAdNum->onClick.AddListener([s] { s->ButtonAdNumPress(); });
    return root;
}

// ---------------------------------------------------------------------------------------
// Opening and refreshing

void UI_ManageModUI::OpenUI() {
    // Runs InitUI on each opening, so mod state, version and rows are read again; a null result
    // from Open leaves nothing to fill.
    if (UI_ManageModUI* ui = UI_Base::Open(m_UI, "ManageModUI", true)) ui->InitUI();
}

void UI_ManageModUI::OnDestroy() {
    // Leaves m_UI alone when it already points to another instance.
    if (m_UI == this) m_UI = nullptr;
}

void UI_ManageModUI::InitUI() {
    // Found once and kept until the game restarts; an empty result is looked for again.
    if (ModManager::m_listModInfo.empty()) {
        ModManager::InitListMod();
        // The search error is shown on the start screen's mod line, and only if that screen and
        // its text exist.
        if (!ModManager::m_listModError.empty() && UI_StartMenuUI::m_UI && UI_StartMenuUI::m_UI->m_textMod)
            UI_StartMenuUI::m_UI->m_textMod->SetText(GlobalCtrl::EscapeRichText(ModManager::m_listModError));
    }
    m_partCover->SetActive(false);
    RefreshStaticText();
    RefreshList();
}

void UI_ManageModUI::RefreshStaticText() {
    // A mod whose build failed (state 3) must be removable too: removal is what unblocks
    // the start screen.
    m_buttonRemoveMod->object()->SetActive(ModManager::m_state == 1 || ModManager::m_state == 3);
    m_textModVer->SetText("Mod ver." + std::to_string(ModManager::m_version));
    m_textAdNum->SetText("广告点: " + std::to_string(GetAdNum()));
    // Without a download page the button is hidden and the others close up, as the loop below
    // places only those shown.
    m_buttonDownload->object()->SetActive(!ModManager::GetDownloadPage().empty());
    // The buttons shown sit side by side, centred under the list.
    std::vector<RectTransform*> shown;
    // This order is the order from left to right. The step is 340 for buttons 300 wide: four stand
    // at -510, -170, 170 and 510, three at -340, 0 and 340.
    for (engine::Button* b : {m_buttonRemoveMod, m_buttonAboutMod, m_buttonDownload, m_buttonAdNum})
        if (b->object()->activeSelf()) shown.push_back(RectTransform::Of(b->object()));
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->SetAnchoredPosition({((float)i - (float)(shown.size() - 1) / 2) * 340, -445});
}

// Five rows need 650 and get the view's 760; six get 780 and can scroll.
float UI_ManageModUI::GetListHeight(size_t count) { return std::max(kViewHeight, kRowStep * (float)count); }

// Grey below 108 and red from 108 on, the same upper limit CheckCanLoad uses. Versions too old to
// load are grey as well.
Color UI_ManageModUI::GetVersionColor(int version) {
    return version < 108 ? Color(0.5f, 0.5f, 0.5f, 1) : Color(1, 0, 0, 1);
}

void UI_ManageModUI::RefreshList() {
    const auto& list = ModManager::m_listModInfo;
    const float height = GetListHeight(list.size());
    // The list jumps back to the top only when its height changes, so a refresh with the same
    // number of mods keeps the scroll position.
    if (m_parentTransform->sizeDelta().y != height) {
        m_parentTransform->SetSizeDelta({m_parentTransform->sizeDelta().x, height});
        m_parentTransform->SetAnchoredPosition({0, 0});
    }
    for (size_t i = 0; i < list.size(); ++i) {
        // Rows are made only when the list outgrows those already there. Each pass leaves a row at
        // i, so the first missing one is always at exactly m_listRow.size().
        if (i == m_listRow.size()) {
            Object* o = engine::Templates::Instantiate(m_rowTemplate, &m_parentTransform->transform());
            UI_ManageModRowUI* made = o ? o->GetComponent<UI_ManageModRowUI>() : nullptr;
            if (!made) {
                engine::LogError("mod screen: the row template \"" + m_rowTemplate + "\" is missing");
                return;
            }
            // Centres the row in its step, with half of the gap above it and half below.
            HangFromTop(RectTransform::Of(o), -kRowStep * (float)i - (kRowStep - UI_ManageModRowUI::kHeight) / 2);
            m_listRow.push_back(made);
        }
        UI_ManageModRowUI* row = m_listRow[i];
        const ModInfo& mi = *list[i];
        row->object()->SetActive(true);
        row->m_baseUI = this;
        // Must equal the mod's position in m_listModInfo, because RowPress uses it to look the mod
        // up.
        row->m_index = (int)i;
        // Names and folders come from outside: shown as they are, never as colour tags.
        row->m_textName->SetText(GlobalCtrl::EscapeRichText(mi.m_name));
        row->m_textPath->SetText(GlobalCtrl::EscapeRichText(mi.m_path));
        row->m_textVersion->SetText("ver." + std::to_string(mi.m_version));
        row->m_textVersion->color = GetVersionColor(mi.m_version);
    }
    // Spare rows are hidden and not destroyed; a longer list later shows them again with new
    // texts.
    for (size_t i = list.size(); i < m_listRow.size(); ++i) m_listRow[i]->object()->SetActive(false);
}

// ---------------------------------------------------------------------------------------
// Pressing

void UI_ManageModRowUI::ButtonPress() {
    // m_baseUI is null until RefreshList has filled the row.
    if (m_baseUI) m_baseUI->RowPress(m_index);
}

// Tells whether a mod may be loaded. An unreadable one (state 0) is refused before its version is
// looked at; after that 105 to 107 pass, 104 is too old and 108 too new. `tip` holds the reason on
// refusal and is emptied on success.
bool UI_ManageModUI::CheckCanLoad(const ModInfo& mi, std::string& tip) {
    const std::string cur = std::to_string(ModManager::m_version);
    if (mi.m_state == 0) {
        tip = "Mod无法加载";
    } else if (mi.m_version < 105) {
        tip = "该Mod版本ver." + std::to_string(mi.m_version) + "太老，与游戏不兼容，请将Mod升级为ver." + cur +
              " (使用新版Mod编辑器打开保存一遍即可)";
    } else if (mi.m_version >= 108) {
        tip = "该Mod版本ver." + std::to_string(mi.m_version) + "太新，与游戏不兼容，请下载新版本游戏";
    } else {
        tip.clear();
        return true;
    }
    return false;
}

void UI_ManageModUI::RowPress(int index) {
    const auto& list = ModManager::m_listModInfo;
    // Ignores an index the list no longer holds, and any press while a load or removal is running.
    if (index < 0 || (size_t)index >= list.size() || m_partCover->activeSelf()) return;
    // Kept in a member because the routine reads it only a frame later.
    m_mi = list[(size_t)index];
    std::string tip;
    if (!CheckCanLoad(*m_mi, tip)) {
        ShowTip(tip);
        return;
    }
    // Shown before the routine starts, so a second press in the same frame is already refused.
    m_partCover->SetActive(true);
    StartRoutine(ExecuteLoadMod());
}

engine::Routine UI_ManageModUI::ExecuteLoadMod() {
    co_await engine::NextFrame{};  // the cover is drawn before the frame stalls
    // A shared copy keeps the mod's data alive through LoadMod even if m_mi or the list changes
    // meanwhile.
    std::shared_ptr<ModInfo> mi = m_mi;
    // A mod that was read says so even when its tables then fail to build: the start
    // screen's mod line names that error.
    bool read = false;
    // `read` is reported apart from the build result; it stays false unless LoadMod sets it, and
    // then no loaded tip appears.
    if (mi) ModManager::LoadMod(mi->m_path, &read);
    if (read) ShowTip("Mod已加载");
    m_isFinish = true;
    // Closing also takes the cover off, so the screen is not left blocked when it opens again.
    ButtonClosePress();
}

void UI_ManageModUI::ButtonRemoveModPress() {
    if (m_partCover->activeSelf()) return;
    // The same cover and routine pattern as for loading, which keeps the two from running at once.
    m_partCover->SetActive(true);
    StartRoutine(ExecuteRemoveMod());
}

engine::Routine UI_ManageModUI::ExecuteRemoveMod() {
    // Gives the cover a frame to be drawn before the removal holds up the program.
    co_await engine::NextFrame{};
    ModManager::RemoveMod();
    ShowTip("Mod已移除");
    m_isFinish = true;
    ButtonClosePress();
}

void UI_ManageModUI::ButtonAboutModPress() { UI_AboutModUI::OpenUI(); }

// Kept in the preferences and not in a save, so the count does not depend on the game being
// played; 0 when nothing has been stored yet.
int UI_ManageModUI::GetAdNum() { return engine::Prefs::GetInt("ModAdNum", 0); }

void UI_ManageModUI::SetAdNum(int num) { engine::Prefs::SetInt("ModAdNum", num); }

// Points are stored three at a time up to the limit; nothing spends them.
void UI_ManageModUI::ButtonAdNumPress() {
    if (GetAdNum() >= kAdNumLimit) {
        GlobalCtrl::ShowCenterTips("预存广告点已达到上限", 2, false);
        return;
    }
    // Stored before the refresh, since RefreshStaticText reads the number back through GetAdNum.
    SetAdNum(GetAdNum() + 3);
    RefreshStaticText();
}

void UI_ManageModUI::ButtonDownloadPress() {
    const std::string url = ModManager::GetDownloadPage();
    // Asked for again at the press, so an empty page opens nothing even if the button is still
    // visible.
    if (!url.empty()) engine::App::OpenURL(url);
}

void UI_ManageModUI::ButtonClosePress() {
    // The cover goes first because both routines end here while it is still showing.
    m_partCover->SetActive(false);
    GlobalCtrl::HideUI(object());
}

void UI_ManageModUI::Update() {
    // Tested before Escape is taken, so a release during a load, or with another screen in front,
    // is not used up here.
    if (!IsCurrentUI() || m_partCover->activeSelf()) return;
    if (GlobalCtrl::TakeEscapeRelease()) {
        // Played by hand, because closing with Escape does not go through a UI_MyButton and its
        // sound.
        SoundManager::Play(SoundType::ButtonPress);
        ButtonClosePress();
    }
}
