/*
 * Builds and runs three small modal screens. Static initialisation registers their behaviours and
 * builders; OpenUI then goes through UI_Base::Open with the screen's static m_UI, and Create lays
 * out the widgets. The two letter screens share MakeLetter and get their texts from InitUI, run by
 * Start the first time and by OpenUI itself on later openings. Closing hides the object, and
 * OnDestroy clears m_UI.
 */
#include "game/screens/menus/UI_AboutScreens.h"

#include "engine/core/Statics.h"
#include "game/content/ModManager.h"
#include "game/core/GlobalCtrl.h"
#include "game/screens/menus/MenuLayout.h"

using engine::Object;

UI_AboutGameUI* UI_AboutGameUI::m_UI = nullptr;
UI_AboutModUI* UI_AboutModUI::m_UI = nullptr;
UI_LoadUI* UI_LoadUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_AboutGameUI::m_UI, UI_AboutModUI::m_UI, UI_LoadUI::m_UI);

// The initialiser does the work, before any screen can be opened. The last part of each builder
// path is the name that screen's OpenUI passes, so the two must change together.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_AboutGameUI", [] { return std::make_unique<UI_AboutGameUI>(); });
    engine::Templates::RegisterBehaviour("UI_AboutModUI", [] { return std::make_unique<UI_AboutModUI>(); });
    engine::Templates::RegisterBehaviour("UI_LoadUI", [] { return std::make_unique<UI_LoadUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/AboutGameUI", &UI_AboutGameUI::Create);
    engine::Templates::RegisterBuilder("UIPrefab/AboutModUI", &UI_AboutModUI::Create);
    engine::Templates::RegisterBuilder("UIPrefab/LoadUI", &UI_LoadUI::Create);
    return true;
}();

// A framed letter screen: a title, an optional greeting and a text block, and a close button.
template <class T>
Object* MakeLetter(const std::string& name, engine::Transform* parent, T*& screen, engine::Text** greeting,
                   engine::Text*& body) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot(name, 30, parent);
    // T must have m_textTitle and ButtonClosePress, which this template uses.
    screen = root->AddComponent<T>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.6f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1300, 800}, menus::kPlateOpaque);
    Transform* pt = &panel->transform();
    screen->m_textTitle = menus::MakeText("TextTitle", pt, "", 48, {0, 320}, {700, 80}, TextAnchor::MiddleCenter,
                                          menus::kGold);
    if (greeting) *greeting = menus::MakeText("TextPlayer", pt, "", 34, {0, 220}, {1140, 60}, TextAnchor::MiddleLeft);
    // With a greeting the body spans 180 down to -180, below the greeting line; without one it
    // takes that space too, from 280 down to -240.
    body = menus::MakeText(greeting ? "TextLetter" : "TextDescription", pt, "", 30, {0, greeting ? 0.0f : 20.0f},
                           {1140, greeting ? 360.0f : 520.0f}, TextAnchor::UpperLeft);
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "✕", {600, 320}, {84, 84}, 36, SoundType::ButtonCancelPress);
    // The click listener outlives this call and the caller's local behind `screen`, so it keeps
    // the pointer's value.
    T* s = screen;
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    return root;
}
}  // namespace

// ---- the letter to the player ----

Object* UI_AboutGameUI::Create(engine::Transform* parent) {
    UI_AboutGameUI* s = nullptr;
    engine::Text *greeting = nullptr, *body = nullptr;
    Object* root = MakeLetter("AboutGameUI", parent, s, &greeting, body);
    s->m_textPlayer = greeting;
    s->m_textLetter = body;
    return root;
}

void UI_AboutGameUI::OpenUI() {
    // Must be read before Open, which is handed m_UI. A new screen gets its texts from Start, but
    // Start does not run again for one that already exists, so that one is filled here.
    bool existed = m_UI != nullptr;
    if (UI_AboutGameUI* ui = UI_Base::Open(m_UI, "AboutGameUI", true); ui && existed) ui->InitUI();
}

void UI_AboutGameUI::OnDestroy() {
    // The comparison keeps a dying older instance from clearing the pointer to a newer one.
    if (m_UI == this) m_UI = nullptr;
}

void UI_AboutGameUI::InitUI() {
    m_textTitle->SetText("关于游戏");
    m_textPlayer->SetText("亲爱的玩家");
    // The buffer is a member and InitUI runs on each reopening; without the clear the letter would
    // be repeated.
    m_strB.clear();
    m_strB += "游戏中的很多美术资源是从网上购买的，如发现和其它游戏雷同，纯属巧合。";
    m_textLetter->SetText(m_strB);
}

// Leaves m_UI set, so the next OpenUI can find the hidden screen.
void UI_AboutGameUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_AboutGameUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}

// ---- how mods are installed ----

Object* UI_AboutModUI::Create(engine::Transform* parent) {
    UI_AboutModUI* s = nullptr;
    engine::Text* body = nullptr;
    Object* root = MakeLetter("AboutModUI", parent, s, nullptr, body);
    s->m_textDescription = body;
    return root;
}

void UI_AboutModUI::OpenUI() {
    bool existed = m_UI != nullptr;
    if (UI_AboutModUI* ui = UI_Base::Open(m_UI, "AboutModUI", true); ui && existed) ui->InitUI();
}

void UI_AboutModUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

std::string UI_AboutModUI::ModFolder() {
    const std::string download = ModManager::GetDownloadDir();
    // An empty download folder gives "~/Downloads/ZarnMods", with the tilde left as it is;
    // "/data/dl" gives "/data/dl/ZarnMods".
    return (download.empty() ? std::string("~/Downloads") : download) + "/ZarnMods";
}

// The folder is put in through EscapeRichText, so that markup characters in a path show as plain
// characters instead of styling the text.
void UI_AboutModUI::InitUI() {
    m_textTitle->SetText("关于Mod");
    m_strB.clear();
    m_strB += "游戏支持Mod，玩家可以使用Mod修改游戏90%的内容，包括装备、药水、剧情对话等内容。甚至可以修改成一个完全不同的游戏。";
    m_strB += "你也可以从网上下载别人制作好的Mod，导入自己游戏中。导入方法: ";
    // The folder this machine really reads (the download folder the game found), not a phone's.
    m_strB += "首次运行游戏时会在下载目录新建ZarnMods文件夹(如果没有，请检查游戏读写文件权限)，将Mod文件夹(名字可自定义)拷入ZarnMods目录中(即" +
              GlobalCtrl::EscapeRichText(ModFolder()) + "目录下)即可。";
    m_strB += "如果导入成功，在管理Mod界面的列表中会显示Mod。";
    m_textDescription->SetText(m_strB);
}

void UI_AboutModUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_AboutModUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}

// ---- the empty screen ----

Object* UI_LoadUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("LoadUI", 30, parent);
    auto* s = root->AddComponent<UI_LoadUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.6f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {800, 500});
    UI_MyButton* close =
        menus::MakeButton("ButtonClose", &panel->transform(), "✕", {350, 200}, {84, 84}, 36, SoundType::ButtonCancelPress);
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    return root;
}

// No refresh is needed on reopening: the screen's one text is the close mark set in Create.
void UI_LoadUI::OpenUI() { UI_Base::Open(m_UI, "LoadUI", true); }

void UI_LoadUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_LoadUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }
