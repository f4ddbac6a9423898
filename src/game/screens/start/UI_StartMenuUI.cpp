/*
 * Runs the game's start screen, from the loading bar through the store login to the menu, and the
 * privacy screen. On the first start, Start launches LoadAllResource, which builds the kept
 * objects and content tables one step a frame, while the login coroutines run beside it. The two
 * meet at m_isFinishLogin: loading holds at 100 % until the login sets it, then Finish shows the
 * menu. When the global objects already exist, Start goes straight to the menu. Login and
 * protection failures end in DisableGame or bring back the login button.
 */
#include "game/screens/start/UI_StartMenuUI.h"

#include <utility>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/services/MinorProtection.h"
#include "engine/services/ServiceConfig.h"
#include "engine/services/StoreAccount.h"
#include "engine/ui/UI.h"
#include "game/content/Drug.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/Equipment.h"
#include "game/content/ModManager.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/Skill.h"
#include "game/content/GoodsItem.h"
#include "game/core/FPSCtrl.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalCtrl.h"
#include "game/story/GlobalUpdateCtrl.h"
#include "game/core/SoundManager.h"
#include "game/screens/start/UI_ManageModUI.h"
#include "game/core/UI_Widgets.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/menus/UI_ContinueUI.h"
#include "game/screens/menus/UI_HelpUI.h"
#include "game/screens/menus/UI_NewGameUI.h"
#include "game/screens/menus/UI_SettingUI.h"

using engine::NextFrame;
using engine::Object;
using engine::WaitUntil;
namespace services = engine::services;

UI_StartMenuUI* UI_StartMenuUI::m_UI = nullptr;
bool UI_StartMenuUI::m_isCn = true;
int UI_StartMenuUI::m_versionType = 1;
bool UI_StartMenuUI::m_isFinishLogin = false;
std::string UI_StartMenuUI::m_version = "v1.48";
std::string UI_StartMenuUI::m_gameIdentifier = services::ServiceConfig{}.gameIdentifier;
int UI_StartMenuUI::m_curDate = 0;
// Static, so a refusal outlasts the screen that received it: Start applies a stored message again
// whenever the start screen is rebuilt.
std::string UI_StartMenuUI::m_disableMessage;
// Whole percentages shown so far, with direct repeats left out.
std::vector<int> UI_StartMenuUI::m_progressHistory;
// Negative until the menu has been shown once; Finish measures only that first time.
double UI_StartMenuUI::m_menuShownMs = -1;
// When set, start-up skips the wait for the login and calls this once the menu is up.
std::function<void()> UI_StartMenuUI::m_afterStartUp;

namespace {
// Taken when the game library loads, before main runs.
const auto g_processStart = std::chrono::steady_clock::now();

// The protection check of the running login has answered.
bool g_protectionAnswered = false;
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshLocals = engine::Statics::Keep(g_protectionAnswered);
// A check that never answers must not keep the menu away for ever.
constexpr float kProtectionTimeout = 30;

const char* const kLoginFailedSentence = "登录商店平台失败，请检查是否已允许应用访问网络。";

// The registration is a side effect of initialising this constant, so both screens can be
// instantiated by path without anyone calling into this code first.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_StartMenuUI", [] { return std::make_unique<UI_StartMenuUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/StartMenuUI", &UI_StartMenuUI::Create);
    engine::Templates::RegisterBehaviour("UI_PrivacyUI", [] { return std::make_unique<UI_PrivacyUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/PrivacyUI", &UI_PrivacyUI::Create);
    return true;
}();

// Another part of the game provides these templates (the camera rigs); a plain kept object
// holds their place until it does.
Object* KeptObject(const char* path) {
    Object* o = engine::Templates::Exists(path) ? engine::Templates::Instantiate(path) : Object::Create(path);
    if (o) Object::DontDestroyOnLoad(o);
    return o;
}

// An empty path counts as a missing picture. A path starting with '/' is checked on disk as it
// stands; others are looked up among the resources with ".png" as the extension to try.
bool PictureExists(const std::string& path) {
    if (path.empty()) return false;
    if (path.front() == '/') return engine::FileExists(path);  // a mod's picture file
    return engine::Resources::Resolve(path, {".png"}).has_value();
}

// Shows one tip for each definition whose picture is missing. The caller passes how to read the
// name, because the tables' types offer it in different ways; null entries are skipped.
template <class Dic, class Name>
void CheckIcons(const Dic& dic, Name name) {
    for (const auto& [id, def] : dic) {
        if (!def) continue;
        if (!PictureExists(def->GetSpritePath())) GlobalCtrl::ShowCenterTips(name(*def) + "图标不存在", 2, false);
    }
}

// ---- layout helpers ----

engine::Text* Label(engine::Button* b) { return menus::LabelOf(b); }

// The gold-rimmed plate the menus share.
engine::Button* MenuButton(const std::string& name, engine::Transform* parent, const std::string& label,
                           engine::Vector2 pos, engine::Vector2 size, int fontSize = 40) {
    return menus::MakeButton(name, parent, label, pos, size, fontSize);
}

engine::Object* Panel(const std::string& name, engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size,
                      engine::Color back) {
    engine::Image* img = engine::ui::CreateImage(name, parent, pos, size, back);
    return img->object();
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Template

Object* UI_StartMenuUI::Create(engine::Transform* parent) {
    using namespace engine;
    // Sort order 11 here and 12 for the privacy screen, which puts that one above the menu.
    Object* root = ui::CreateCanvas("StartMenuUI", 11, parent);
    auto* s = root->AddComponent<UI_StartMenuUI>();
    Transform* rt = &root->transform();

    s->m_tmpCamera = Object::Create("TmpCamera", rt);
    RectTransform* back = ui::CreateStretched("Background", rt);
    auto* backImg = back->object()->AddComponent<Image>();
    backImg->SetSprite("Image/StartMenu/Background");
    backImg->color = Color::White();
    backImg->coverAspect = true;  // any window shape: cropped, never stretched

    s->m_imageTitle = ui::CreateImage("ImageTitle", rt, {0, 260}, {1100, 330});
    s->m_imageTitle->SetSprite("Image/StartMenu/Title");
    s->m_imageTitle->preserveAspect = true;
    s->m_imageTitle->raycastTarget = false;

    // The menu.
    RectTransform* part = ui::CreateRect("PartButton", rt, {0, -220}, {420, 480});
    s->m_partButton = part->object();
    Transform* pt = &part->transform();
    // The five buttons stand 90 apart and are 76 high, which leaves 14 between them; the outer
    // ones reach 218 from the centre, inside the part's half height of 240.
    s->m_buttonContinue = MenuButton("ButtonContinue", pt, "", {0, 180}, {380, 76});
    s->m_buttonNewGame = MenuButton("ButtonNewGame", pt, "", {0, 90}, {380, 76});
    s->m_buttonSetting = MenuButton("ButtonSetting", pt, "", {0, 0}, {380, 76});
    s->m_buttonHelp = MenuButton("ButtonHelp", pt, "", {0, -90}, {380, 76});
    s->m_buttonQuit = MenuButton("ButtonQuit", pt, "", {0, -180}, {380, 76});
    s->m_textContinue = Label(s->m_buttonContinue);
    s->m_textNewGame = Label(s->m_buttonNewGame);
    s->m_textSetting = Label(s->m_buttonSetting);
    s->m_textHelp = Label(s->m_buttonHelp);
    s->m_textQuit = Label(s->m_buttonQuit);
    s->m_buttonManageMod = MenuButton("ButtonManageMod", rt, "Mod", {0, 0}, {200, 64}, 32);
    {
        RectTransform* r = RectTransform::Of(s->m_buttonManageMod->object());
        // Anchored to the bottom left corner, so the button keeps its distance from that corner
        // whatever the window's shape. The check button and the version text do the same from the
        // bottom right.
        r->SetAnchors({0, 0}, {0, 0});
        r->SetAnchoredPosition({130, 150});
    }
    s->m_buttonCheckIcon = MenuButton("ButtonCheckIcon", rt, "图标检查", {0, 0}, {200, 56}, 26);
    {
        RectTransform* r = RectTransform::Of(s->m_buttonCheckIcon->object());
        r->SetAnchors({1, 0}, {1, 0});
        r->SetAnchoredPosition({-130, 110});
    }

    s->m_textMod = ui::CreateText("TextMod", rt, "", 30, {0, 0}, {1400, 48});
    {
        RectTransform* r = RectTransform::Of(s->m_textMod->object());
        r->SetAnchors({0, 0}, {0, 0});
        // With the pivot on the left edge, x = 40 is where the text begins, not its middle.
        r->SetPivot({0, 0.5f});
        r->SetAnchoredPosition({40, 60});
        s->m_textMod->alignment = TextAnchor::MiddleLeft;
        s->m_textMod->color = Color(1, 0.9f, 0.7f, 1);
        s->m_textMod->raycastTarget = false;
    }
    s->m_textVersion = ui::CreateText("TextVersion", rt, "", 30, {0, 0}, {300, 48});
    {
        RectTransform* r = RectTransform::Of(s->m_textVersion->object());
        r->SetAnchors({1, 0}, {1, 0});
        r->SetPivot({1, 0.5f});
        r->SetAnchoredPosition({-40, 40});
        s->m_textVersion->alignment = TextAnchor::MiddleRight;
        s->m_textVersion->color = Color(0.9f, 0.9f, 0.95f, 0.9f);
        s->m_textVersion->raycastTarget = false;
    }

    // The progress bar.
    s->m_sliderProgress = CreateProgressBar("SliderProgress", rt, {0, -400}, {1000, 26}, Color(0.08f, 0.08f, 0.12f, 0.8f), 100);
    s->m_textProgress = ui::CreateText("TextProgress", rt, "", 32, {0, -355}, {300, 48});
    s->m_textProgress->raycastTarget = false;

    // The store login panel.
    s->m_partLogin = Panel("PartLogin", rt, {0, -180}, {520, 200}, Color(0.05f, 0.05f, 0.1f, 0.6f));
    s->m_buttonLogin = MenuButton("ButtonLogin", &s->m_partLogin->transform(), "登录", {0, 0}, {380, 90}, 42);

    // The error panel.
    s->m_partError = Panel("PartError", rt, {0, 40}, {1500, 150}, Color(0.25f, 0.03f, 0.03f, 0.85f));
    s->m_textError = ui::CreateText("TextError", &s->m_partError->transform(), "", 30, {0, 0}, {1440, 140});
    s->m_textError->color = Color(1, 0.9f, 0.85f, 1);
    s->m_textError->raycastTarget = false;
    // The error panel stays hidden until DisableGame shows it, and the progress widgets until
    // Start finds that loading has to run.
    s->m_partError->SetActive(false);
    s->m_sliderProgress->object()->SetActive(false);
    s->m_textProgress->object()->SetActive(false);

    s->m_buttonContinue->onClick.AddListener([s] { s->ButtonContinuePress(); });
    s->m_buttonNewGame->onClick.AddListener([s] { s->ButtonNewGamePress(); });
    s->m_buttonSetting->onClick.AddListener([s] { s->ButtonSettingPress(); });
    s->m_buttonHelp->onClick.AddListener([s] { s->ButtonHelpPress(); });
    s->m_buttonQuit->onClick.AddListener([s] { s->ButtonQuitPress(); });
    s->m_buttonManageMod->onClick.AddListener([s] { s->ButtonManageModPress(); });
    s->m_buttonCheckIcon->onClick.AddListener([s] { s->ButtonCheckIconPress(); });
    s->m_buttonLogin->onClick.AddListener([s] { s->ButtonStoreLoginPress(); });
    // The cast holds only as long as MenuButton makes UI_MyButton objects; a plain Button here
    // would be undefined behaviour.
    static_cast<UI_MyButton*>(s->m_buttonQuit)->m_soundType = SoundType::ButtonCancelPress;
    return root;
}

// ---------------------------------------------------------------------------------------
// Start and frame

void UI_StartMenuUI::ApplyServiceConfig() {
    const services::ServiceConfig& cfg = services::ServiceConfig::Get();
    m_gameIdentifier = cfg.gameIdentifier;
    m_versionType = cfg.versionType;
}

// Serves both the first start and a return from the game. Everything is hidden first, then either
// the loading coroutine or the direct path turns the menu on. The login is started before loading,
// so the two overlap and a quick login costs no extra time.
void UI_StartMenuUI::Start() {
    m_UI = this;
    m_partButton->SetActive(false);
    m_partLogin->SetActive(false);
    m_buttonManageMod->object()->SetActive(false);
    m_buttonCheckIcon->object()->SetActive(false);
    RefreshCanvasScaler();
    GlobalCtrl::m_unlockVeryHard = engine::Prefs::GetInt("UnlockVeryHard", 0) > 0;
    GlobalCtrl::m_curUI.Reset(object());
    // Set before RefreshText, which picks the labels by language.
    GlobalCtrl::m_language = Language::Chinese;
    if (m_versionType == 1 && !m_isFinishLogin) InitStoreLogin();
    RefreshText();
    if (!m_disableMessage.empty()) DisableGame(m_disableMessage);
    // No global update object means nothing has been loaded yet. LoadAllResource creates it, so a
    // later visit to this screen takes the other branch and does not load again.
    if (!GlobalCtrl::m_globalUpdate) {
        // Keeps loading going while the window is in the background; Finish switches it off again.
        engine::App::runInBackground = true;
        GameSetting::ReadSetting();
        GameSetting::RefreshFrameRate();
        // The screen side (m_rightScreen) is a phone's orientation; a desktop window has one.
        m_sliderProgress->object()->SetActive(true);
        m_textProgress->object()->SetActive(true);
        StartRoutine(LoadAllResource());
    } else {
        m_partButton->SetActive(true);
        m_tmpCamera->SetActive(false);
        InitScene();
    }
}

void UI_StartMenuUI::OnDestroy() {
    // Clears the pointer only if it is still this one, so a screen that has replaced it is not
    // lost.
    if (m_UI == this) m_UI = nullptr;
}

void UI_StartMenuUI::Update() {
    // While another screen is the current one, Escape must not quit the game from here. A finished
    // mod change also waits until this screen is current again.
    if (!IsCurrentUI()) return;
    if (GlobalCtrl::TakeEscapeRelease()) {
        engine::App::Quit(0);
        return;
    }
    if (UI_ManageModUI::m_isFinish) {
        // Cleared before the refresh, so one load or removal updates the mod line once.
        UI_ManageModUI::m_isFinish = false;
        InitScene();
    }
}

// Picks the side the layout scales by. 1920x1080 has a ratio of about 1.78 and follows the height
// with scale 1; 1024x768, at 1.33, is under 1.7 and follows the width with scale 0.533, so the
// layout's full width still fits. A height of 0 skips the division and takes the height branch.
void UI_StartMenuUI::RefreshCanvasScaler() {
    int w = engine::Window::width(), h = engine::Window::height();
    auto* scaler = object()->GetComponent<engine::CanvasScaler>();
    if (h > 0 && (float)w / (float)h < 1.7f) {
        if (scaler) scaler->matchWidthOrHeight = 0;
        GlobalCtrl::m_screenScale = (float)w / 1920.0f;
    } else {
        if (scaler) scaler->matchWidthOrHeight = 1;
        GlobalCtrl::m_screenScale = (float)h / 1080.0f;
    }
}

// The text and the history drop the fraction. The login wait calls this with 100 every frame, and
// the comparison with the last entry keeps the history from growing then.
void UI_StartMenuUI::SetProgress(float progress) {
    m_textProgress->SetText(std::to_string((int)progress) + "%");
    m_sliderProgress->SetValue(progress);
    if (m_progressHistory.empty() || m_progressHistory.back() != (int)progress)
        m_progressHistory.push_back((int)progress);
}

// Loads in steps with a frame between them, so the bar can be drawn at its new value before the
// next blocking step. The order matters at the end: content tables are complete and the worker is
// joined before the login wait and Finish let the player reach the menu.
engine::Routine UI_StartMenuUI::LoadAllResource() {
    m_imageTitle->color = engine::Color(1, 1, 1, 0.3f);
    SetProgress(10);
    co_await NextFrame{};

    // The cover picture is dimmed and 10 % set before this, so the player sees the bar during the
    // first heavy step.
    GlobalCtrl::InitAllDictionary(false);
    co_await NextFrame{};

    SetProgress(20);
    co_await NextFrame{};

    GlobalCtrl::InitCenterTips();
    SetProgress(30);
    co_await NextFrame{};

    if (Object* o = engine::Templates::Instantiate("GlobalUpdate")) Object::DontDestroyOnLoad(o);
    SetProgress(40);
    co_await NextFrame{};

    KeptObject("CameraFocus");
    // The temporary camera is switched off once the CameraFocus object has been requested, so the
    // screen is not left without a camera earlier than needed.
    m_tmpCamera->SetActive(false);
    KeptObject("CameraMiniMap");
    GlobalCtrl::InitMiniMapCamera();
    SetProgress(50);
    co_await NextFrame{};

    if (Object* o = engine::Templates::Instantiate("BGMManager")) Object::DontDestroyOnLoad(o);
    SetProgress(60);
    co_await NextFrame{};

    if (Object* o = engine::Templates::Instantiate("SoundManager")) Object::DontDestroyOnLoad(o);
    SetProgress(70);
    co_await NextFrame{};

    // A weak reference, because several frames pass before it is used again and the object could
    // be destroyed in between; Get is tested before the call.
    engine::Weak<Object> hud(engine::Templates::Instantiate("UIPrefab/GameUI"));
    if (hud) Object::DontDestroyOnLoad(hud.Get());
    SetProgress(80);
    co_await NextFrame{};

    GlobalCtrl::InitAllResource();
    // The flag is set by the worker and read across threads, hence the atomic load with acquire
    // order.
    if (!GlobalCtrl::m_finishInitJson.load(std::memory_order_acquire)) {
        if (engine::App::isHeadless() || engine::App::options().fixedDtGiven) {
            // A fixed-step run waits here, so its menu shows on the same frame however long
            // the build took and a seeded play-through plays the same every time.
            GlobalCtrl::JoinInitThread();
        } else {
            // Wait for the worker, checking once a frame from the next one on.
            do {
                co_await NextFrame{};
            } while (!GlobalCtrl::m_finishInitJson.load(std::memory_order_acquire));
        }
    }
    SetProgress(90);
    co_await NextFrame{};
    // The flag only says that the work is done; the join ends the thread itself. After the
    // fixed-step branch this is a second call.
    GlobalCtrl::JoinInitThread();

    // The HUD is kept for the whole run but must not show over the start menu.
    if (Object* h = hud.Get()) h->SetActive(false);

    // Only the variant that runs the login waits for it. A login that failed keeps start-up
    // here at 100 %, behind its error panel, until the program ends.
    // A developer start has no login to wait for.
    while (m_versionType == 1 && !m_isFinishLogin && !m_afterStartUp) {
        SetProgress(100);
        co_await NextFrame{};
    }
    Finish();
    // The callback is taken out of the static before it runs, so it runs once and may store a new
    // one itself. It comes after Finish, with the menu already in place.
    if (m_afterStartUp) std::exchange(m_afterStartUp, nullptr)();
}

// The single way out of loading. It turns the progress widgets into the menu, and InitScene adds
// the two corner buttons and the mod line.
void UI_StartMenuUI::Finish() {
    SetProgress(100);  // every start ends its progress at 100, with a login to wait for or not
    m_sliderProgress->object()->SetActive(false);
    m_textProgress->object()->SetActive(false);
    m_partButton->SetActive(true);
    m_imageTitle->color = engine::Color::White();
    InitScene();
    BGMManager::UpdatePlayBGM();
    FPSCtrl::SetShow(GameSetting::m_showFPS);
    CheckShowAboutGame();
    engine::App::runInBackground = false;
    // Later starts in the same process keep the first measurement, since the time would no longer
    // be a start-up time.
    if (m_menuShownMs < 0) {
        m_menuShownMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_processStart).count();
        engine::LogInfo("start screen: menu shown " + std::to_string((int)std::lround(m_menuShownMs)) +
                        " ms after the process started (frame " + std::to_string(engine::Time::frameCount) + ")");
    }
}

// The line follows the mod manager's state: 1 shows the mod's name, 2 an incompatible version with
// the one needed, 3 a read error; other states give an empty line. Names are escaped so that
// markup in them is shown as text and does not change the line.
std::string UI_StartMenuUI::GetModLine() {
    switch (ModManager::m_state) {
        case 1: return "Mod: " + GlobalCtrl::EscapeRichText(ModManager::m_modName);
        case 2:
            return "当前Mod版本ver. " + std::to_string(ModManager::m_modVersion) + "不兼容游戏，请将Mod升级为ver. " +
                   std::to_string(ModManager::m_version);
        case 3: {
            std::string s = "Mod读取出错" + GlobalCtrl::EscapeRichText(ModManager::m_modName);
            // In state 3 the name field also carries the error's text, which is searched here for
            // a refused access to add a hint about the file permission.
            if (ModManager::m_modName.find("is denied") != std::string::npos) s += " 请检查应用是否开启读取文件权限";
            return s;
        }
        default: return "";
    }
}

// Shared by the end of loading, a return from the game and a finished mod change, so it has to be
// harmless to run again.
void UI_StartMenuUI::InitScene() {
    BGMManager::SetBGM(BGMType::Peace);
    m_textMod->SetText(GetModLine());
    m_buttonManageMod->object()->SetActive(true);
    m_buttonCheckIcon->object()->SetActive(true);
}

// Rows are indexed by the language value: simplified Chinese, traditional Chinese, English. A
// value outside 0 to 2 leaves the button labels as they are, while the version text is set in any
// case.
void UI_StartMenuUI::RefreshText() {
    m_textVersion->SetText(m_version);
    m_imageTitle->object()->SetActive(true);
    struct Labels {
        const char* cont;
        const char* newGame;
        const char* setting;
        const char* help;
        const char* quit;
    };
    static const Labels kLabels[3] = {
        {"继续游戏", "新游戏", "设置", "帮助文档", "退出"},
        {"繼續遊戲", "新遊戲", "設置", "幫助文檔", "退出"},
        {"Continue", "New Game", "Settings", "Help", "Quit"},
    };
    int lang = (int)GlobalCtrl::m_language;
    if (lang < 0 || lang > 2) return;
    const Labels& l = kLabels[lang];
    m_textContinue->SetText(l.cont);
    m_textNewGame->SetText(l.newGame);
    m_textSetting->SetText(l.setting);
    m_textHelp->SetText(l.help);
    m_textQuit->SetText(l.quit);
}

// Blocks Continue and New Game and shows the reason; the other buttons keep working. Start passes
// m_disableMessage itself as the argument, which makes the first line a self-assignment that
// leaves the string unchanged. Nothing here lifts the block, and the stored message brings it back
// on a rebuilt screen.
void UI_StartMenuUI::DisableGame(const std::string& msg) {
    m_disableMessage = msg;
    m_textError->SetText(msg);
    m_buttonContinue->SetInteractable(false);
    m_buttonNewGame->SetInteractable(false);
    m_partError->SetActive(true);
}

// Shows nothing: it records the current version under "VersionTag", the entry that refusing the
// privacy policy empties.
void UI_StartMenuUI::CheckShowAboutGame() { engine::Prefs::SetString("VersionTag", m_version); }

// ---------------------------------------------------------------------------------------
// Buttons

void UI_StartMenuUI::ButtonContinuePress() {
    // After a failed mod read the content may not be usable, so both this button and New Game do
    // nothing.
    if (ModManager::m_state == 3) return;
    GlobalUpdateCtrl::m_timeSinceStart = 0;
    UI_ContinueUI::OpenUI();
}

void UI_StartMenuUI::ButtonNewGamePress() {
    if (ModManager::m_state == 3) return;
    GlobalUpdateCtrl::m_timeSinceStart = 0;
    UI_NewGameUI::OpenUI();
}

// The settings and help screens open here once they exist.
void UI_StartMenuUI::ButtonSettingPress() { UI_SettingUI::OpenUI(); }
void UI_StartMenuUI::ButtonHelpPress() { UI_HelpUI::OpenUI(); }
void UI_StartMenuUI::ButtonManageModPress() { UI_ManageModUI::OpenUI(); }

void UI_StartMenuUI::ButtonQuitPress() { engine::App::Quit(0); }

// A check for content makers: goes through the item, NPC, monster and skill tables and ends with a
// closing tip, which appears even when no picture is missing.
void UI_StartMenuUI::ButtonCheckIconPress() {
    auto itemName = [](const auto& d) { return d.GetName(); };
    // NPC and monster definitions are read through their m_name field, the other tables through
    // GetName.
    auto defName = [](const auto& d) { return d.m_name.GetStr(); };
    CheckIcons(GlobalCtrl::m_dicEquipment, itemName);
    CheckIcons(GlobalCtrl::m_dicDrug, itemName);
    CheckIcons(GlobalCtrl::m_dicEnhanceMaterial, itemName);
    CheckIcons(GlobalCtrl::m_dicSpecialItem, itemName);
    CheckIcons(GlobalCtrl::m_dicNPC, defName);
    CheckIcons(GlobalCtrl::m_dicMonster, defName);
    CheckIcons(GlobalCtrl::m_dicSkill, itemName);
    GlobalCtrl::ShowCenterTips("检查完成", 2, false);
}

// ---------------------------------------------------------------------------------------
// Store login and minor protection

std::string UI_StartMenuUI::LoginErrorText(const services::StoreError& e) {
    if (!e.platform) return "登录异常: " + e.message;
    return "encounter exception:" + std::to_string(e.code) + " message:" + e.message + "\n" + kLoginFailedSentence;
}

// The handlers are static functions, so an answer that arrives after the start screen is gone
// still has somewhere to go: they look at m_UI and otherwise only store the message.
void UI_StartMenuUI::InitProtection() {
    services::MinorProtection::Init(m_gameIdentifier, true, false, false, &UI_StartMenuUI::OnProtectionResult,
                                    &UI_StartMenuUI::OnProtectionError);
}

void UI_StartMenuUI::OnProtectionResult(const services::ProtectionResult& result) {
    // Set for a refusal and an error as well, because the login waits for an answer of either
    // kind. After a refusal the menu therefore opens with Continue and New Game blocked.
    g_protectionAnswered = true;
    if (result.code != services::MinorProtection::kMayPlay) {
        engine::LogWarning("minor protection refused: code " + std::to_string(result.code));
        if (m_UI) m_UI->DisableGame("防沉迷认证失败");
        else m_disableMessage = "防沉迷认证失败";
        return;
    }
    services::MinorProtection::EnterGame();
}

void UI_StartMenuUI::OnProtectionError(const std::string& text) {
    g_protectionAnswered = true;
    engine::LogWarning("minor protection failed: " + text);
    std::string msg = "防沉迷认证异常: " + text;
    if (m_UI) m_UI->DisableGame(msg);
    else m_disableMessage = msg;
}

// "loginState" is 1 after a login by button that went all the way. Without it the player gets the
// login button; with it the cached token is tried first.
void UI_StartMenuUI::InitStoreLogin() {
    if (engine::Prefs::GetInt("loginState", 0) == 0) {
        m_partLogin->SetActive(true);
        return;
    }
    StartRoutine(SilentLogin());
}

engine::Routine UI_StartMenuUI::SilentLogin() {
    // The protection handlers are registered on this path too, so a returning player's
    // check is answered like a new one's.
    InitProtection();
    services::StoreAccount::Init(m_gameIdentifier);
    services::StoreCallPtr call = services::StoreAccount::GetCachedToken();
    // The lambda may hold the call by reference because both live in the coroutine's frame, which
    // outlasts the wait.
    WaitUntil called{[&call] { return call->IsDone(); }};
    co_await std::move(called);
    if (!call->ok()) {
        engine::LogWarning("silent store login failed: code " + std::to_string(call->error().code) + " " +
                           call->error().message);
        // A token that is no longer accepted is not an error for the player: the login button
        // appears, and loading goes on waiting at 100 % meanwhile.
        m_partLogin->SetActive(true);
        co_return;
    }
    engine::LogInfo("silent store login: the cached access token was accepted");
    co_await ProcessStoreLoginResponse();
    // The login's coroutine returns no value, so its outcome is read from m_lastResponseOk.
    if (m_lastResponseOk) m_partLogin->SetActive(false);
}

void UI_StartMenuUI::ButtonStoreLoginPress() {
    // Hidden before the login starts, so a second press cannot start another one beside it.
    m_partLogin->SetActive(false);
    StartRoutine(StoreLogin());
}

engine::Routine UI_StartMenuUI::StoreLogin() {
    InitProtection();
    services::StoreAccount::Init(m_gameIdentifier);
    services::StoreCallPtr call = services::StoreAccount::Login();
    WaitUntil called{[&call] { return call->IsDone(); }};
    co_await std::move(called);
    if (!call->ok()) {
        const services::StoreError& e = call->error();
        if (e.platform) {
            engine::LogWarning("store login failed: code " + std::to_string(e.code) + " message: " + e.message);
            // Cancelling the store's login asks the program to quit; the code below still runs in
            // this call.
            if (e.code == services::StoreAccount::kCancelled) engine::App::Quit(0);
        } else {
            engine::LogWarning("store login failed: " + e.message);
        }
        DisableGame(LoginErrorText(e));
        co_return;
    }
    engine::LogInfo("store login succeeded");
    co_await ProcessStoreLoginResponse();
    // Recorded only for a login that went all the way.
    if (m_lastResponseOk) engine::Prefs::SetInt("loginState", 1);
}

// The second half of both login paths: fetches the profile, starts the protection check with it
// and waits for the answer. m_isFinishLogin releases LoadAllResource, and m_lastResponseOk tells
// the calling coroutine how it went; a failed profile leaves both false and offers the login
// button again.
engine::Routine UI_StartMenuUI::ProcessStoreLoginResponse() {
    m_lastResponseOk = false;
    services::StoreCallPtr profile = services::StoreAccount::GetProfile();
    WaitUntil fetched{[&profile] { return profile->IsDone(); }};
    co_await std::move(fetched);
    if (!profile->ok()) {
        // Back to the login button with the reason, instead of waiting at 100 % for ever.
        engine::LogWarning("store profile failed: code " + std::to_string(profile->error().code) + " " +
                           profile->error().message);
        GlobalCtrl::ShowCenterTips(LoginErrorText(profile->error()), 2, false);
        m_partLogin->SetActive(true);
        co_return;
    }
    // Reset before the check starts, because an answer given during the call would be wiped out by
    // a reset after it.
    g_protectionAnswered = false;
    services::MinorProtection::Start(true, profile->value());
    // The menu opens once the check has answered, not before.
    const double asked = engine::Time::unscaledTime;
    // Measured on unscaled time, so a changed time scale does not stretch the limit: asked at 12
    // s, the wait gives up once the clock has passed 42 s.
    WaitUntil answered{[&asked] {
        return g_protectionAnswered || engine::Time::unscaledTime - asked > kProtectionTimeout;
    }};
    co_await std::move(answered);
    if (!g_protectionAnswered) {
        engine::LogWarning("minor protection did not answer");
        DisableGame("防沉迷认证异常: timeout");
    }
    // Reached after a timeout too, so start-up goes on; DisableGame has then blocked Continue and
    // New Game.
    m_isFinishLogin = true;
    m_lastResponseOk = true;
}

// ---------------------------------------------------------------------------------------
// Privacy screen

UI_PrivacyUI* UI_PrivacyUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_StartMenuUI::m_afterStartUp, UI_StartMenuUI::m_UI,
                                                 UI_StartMenuUI::m_isCn, UI_StartMenuUI::m_versionType,
                                                 UI_StartMenuUI::m_isFinishLogin, UI_StartMenuUI::m_version,
                                                 UI_StartMenuUI::m_gameIdentifier, UI_StartMenuUI::m_curDate,
                                                 UI_StartMenuUI::m_disableMessage, UI_StartMenuUI::m_progressHistory,
                                                 UI_StartMenuUI::m_menuShownMs, UI_PrivacyUI::m_UI);
}  // namespace

Object* UI_PrivacyUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = ui::CreateCanvas("PrivacyUI", 12, parent);
    root->AddComponent<CanvasGroup>();
    auto* s = root->AddComponent<UI_PrivacyUI>();
    Transform* rt = &root->transform();
    ui::CreateImage("Back", rt, {0, 0}, {1300, 800}, Color(0.07f, 0.07f, 0.11f, 0.95f));
    s->m_textTitle = ui::CreateText("TextTitle", rt, "", 52, {0, 320}, {1200, 80});
    s->m_textPlayer = ui::CreateText("TextPlayer", rt, "", 36, {0, 230}, {1200, 60});
    s->m_textPlayer->alignment = TextAnchor::MiddleLeft;
    s->m_textLetter = ui::CreateText("TextLetter", rt, "", 34, {0, 20}, {1200, 340});
    s->m_textLetter->alignment = TextAnchor::UpperLeft;
    Button* policy = MenuButton("ButtonPolicy", rt, "隐私政策", {-400, -300}, {320, 80}, 34);
    Button* accept = MenuButton("ButtonAccept", rt, "同意", {0, -300}, {320, 80}, 34);
    Button* reject = MenuButton("ButtonReject", rt, "拒绝", {400, -300}, {320, 80}, 34);
    policy->onClick.AddListener([s] { s->ButtonPolicyPress(); });
    accept->onClick.AddListener([s] { s->ButtonAcceptPress(); });
    reject->onClick.AddListener([s] { s->ButtonRejectPress(); });
    return root;
}

// Open can return null, in which case there is no text to fill. The template creates the title,
// greeting and letter empty, so they are set at each opening.
void UI_PrivacyUI::OpenUI() {
    if (UI_PrivacyUI* ui = UI_Base::Open(m_UI, "PrivacyUI", true)) ui->RefreshText();
}

void UI_PrivacyUI::RefreshText() {
    m_textTitle->SetText("隐私政策");
    m_textPlayer->SetText("亲爱的玩家");
    std::string letter = "感谢您游玩本游戏！根据工业和信息化部及应用商店平台的要求，开始游戏之前，请通过下方按钮仔细阅读我们的隐私政策。";
    letter += "另外，游戏中的Mod功能需要获得读写本地SD卡数据的权限。";
    letter += "请问你是否同意以上APP行为？";
    m_textLetter->SetText(letter);
}

void UI_PrivacyUI::ButtonPolicyPress() {
    if (!engine::App::OpenURL(services::ServiceConfig::Get().privacyPolicyUrl))
        engine::LogWarning("the privacy policy address could not be opened");
}

void UI_PrivacyUI::ButtonAcceptPress() { GlobalCtrl::HideUI(object()); }

// Empties the version entry before quitting, so the refusal does not leave the version recorded by
// the menu behind.
void UI_PrivacyUI::ButtonRejectPress() {
    engine::Prefs::SetString("VersionTag", "");
    engine::App::Quit(0);
}

void UI_PrivacyUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}
