// The start-up sequence, the menu, a return from a game and the store login.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "GameFixture.h"
#include "engine/core/Files.h"
#include "engine/resources/Resources.h"
#include "game/content/ModManager.h"
#include "game/content/NPC.h"
#include "game/core/FPSCtrl.h"
#include "game/core/GameSetting.h"
#include "game/story/GlobalUpdateCtrl.h"
#include "game/core/SoundManager.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/core/UI_TipsCenterRowUI.h"
#include "game/hero/UI_GameUI.h"

namespace fs = std::filesystem;
using engine::services::ServiceConfig;

namespace {
class StartupTest : public GameTest {
protected:
    // The settings are put back to their defaults and handed to the start screen before each test.
    // A test that sets m_versionType does so after this and before it loads the scene, so that
    // start-up sees its value.
    void SetUp() override {
        GameTest::SetUp();
        ServiceConfig cfg;
        ServiceConfig::Set(cfg);
        UI_StartMenuUI::ApplyServiceConfig();
    }
    static UI_StartMenuUI* Screen() { return UI_StartMenuUI::m_UI; }
    // The time is negative until the menu has shown, so 0 already counts as shown.
    static bool MenuShown() { return UI_StartMenuUI::m_menuShownMs >= 0; }
    // The empty check comes first because back() on an empty vector is undefined. Reaching 100
    // does not mean that the menu is up: start-up can stay at 100 behind the login button or the
    // error panel.
    static bool Reached100() {
        auto& h = UI_StartMenuUI::m_progressHistory;
        return !h.empty() && h.back() == 100;
    }
    // Loads the start scene and steps until the menu is up (or `until` holds).
    static void Boot(const std::function<bool()>& until = MenuShown) {
        // A test that expects start-up to stop at the login passes Reached100, as waiting for the
        // menu would run out of frames. The ASSERT_TRUE below leaves only Boot, so the calling
        // test goes on after a failure.
        engine::SceneManager::LoadScene("StartMenu");
        ASSERT_TRUE(RunUntil(until)) << "start-up did not get there";
    }
    // Joins the texts on screen and those still queued, since a tip may not have had its turn yet.
    // The bar after each text keeps two neighbours from reading as one.
    static std::string Tips() {
        std::string s;
        for (auto* row : UI_TipsCenterRowUI::m_listShowRow) s += row->m_textTips->text() + "|";
        for (auto& t : GlobalCtrl::m_listCenterTipsWaiting) s += t + "|";
        return s;
    }
};
}  // namespace

TEST_F(StartupTest, AColdStartBuildsEverythingAndShowsTheMenuWithPeaceMusic) {
    UI_StartMenuUI::m_versionType = 0;  // a build without the store
    Boot();
    EXPECT_EQ(UI_StartMenuUI::m_progressHistory, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    UI_StartMenuUI* s = Screen();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(GlobalCtrl::m_curUI == s->object());
    EXPECT_EQ(GlobalCtrl::m_language, Language::Chinese);
    EXPECT_TRUE(s->m_partButton->activeSelf());
    EXPECT_FALSE(s->m_sliderProgress->object()->activeSelf());
    EXPECT_EQ(s->m_textContinue->text(), "继续游戏");
    EXPECT_EQ(s->m_textQuit->text(), "退出");
    EXPECT_EQ(s->m_textVersion->text(), "v1.48");
    // An empty line means no mod and no content error. When it is not empty, the failure message
    // carries the text of the build's own exception, which is the quickest way to the broken table
    // row.
    EXPECT_EQ(s->m_textMod->text(), "") << "the built-in tables built: " << (GlobalCtrl::m_contentError ? GlobalCtrl::m_contentError->what() : "");
    EXPECT_EQ(s->m_imageTitle->color, engine::Color::White());
    // Everything made once is there, kept and (the HUD) hidden.
    ASSERT_NE(GlobalCtrl::m_globalUpdate, nullptr);
    ASSERT_NE(UI_GameUI::m_UI, nullptr);
    EXPECT_FALSE(UI_GameUI::m_UI->object()->activeSelf());
    // These objects are made once and must outlive every scene load. The ASSERT_NE stops the test
    // at a missing name, because the next line reads through the pointer.
    for (const char* kept : {"GlobalUpdate", "CameraFocus", "CameraMiniMap", "BGMManager", "SoundManager", "GameUI",
                             "TipsCanvas"}) {
        engine::Object* o = engine::Object::Find(kept);
        ASSERT_NE(o, nullptr) << kept;
        EXPECT_TRUE(o->keepAcrossLoads()) << kept;
    }
    // The flag is asserted before the tables are read, since their content counts only once the
    // table build has finished.
    ASSERT_TRUE(GlobalCtrl::m_finishInitJson.load());
    EXPECT_FALSE(GlobalCtrl::m_dicEquipment.empty());
    // Music: a peace track, playing at the set volume.
    engine::AudioSource* music = BGMManager::m_instance->m_source;
    // The clip is asserted first because its name is read next. The check on the name only rules
    // out the field track, so it holds whichever peace track was picked.
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_NE(music->clip()->name(), "BGM/Field");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(engine::Prefs::GetString("VersionTag"), "v1.48");
    EXPECT_FALSE(engine::App::runInBackground);
    EXPECT_TRUE(Logged("menu shown")) << "the start-up time is logged";
}

TEST_F(StartupTest, StartUpTakesOneStepPerFrameAndTheMenuComesTheFrameAfterNinety) {
    UI_StartMenuUI::m_versionType = 0;
    engine::SceneManager::LoadScene("StartMenu");
    // The frame in which each progress value first showed, and the HUD's state then.
    std::vector<std::pair<int, long>> shown;
    bool hudUpAtNinety = false;
    long menuFrame = -1;
    // Notes the frame in which the newest progress value first appears. Only the last entry of the
    // history is looked at, so two values added in one frame would leave one of them out, and the
    // count of ten below would fail. That is how the test proves one step per frame.
    auto look = [&] {
        auto& h = UI_StartMenuUI::m_progressHistory;
        if (!h.empty() && (shown.empty() || shown.back().first != h.back())) {
            shown.emplace_back(h.back(), engine::Time::frameCount);
            // Sampled only in the frame where 90 first shows. The HUD must still be up then, which
            // proves that hiding it belongs to a later step.
            if (h.back() == 90 && UI_GameUI::m_UI) hudUpAtNinety = UI_GameUI::m_UI->object()->activeSelf();
        }
        if (MenuShown()) menuFrame = engine::Time::frameCount;
    };
    // Looks once before any frame is stepped, so that a value set by loading the scene is credited
    // to the right frame.
    look();
    // The limit turns a start-up that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 20000 && menuFrame < 0; ++i) {
        Frames();
        look();
    }
    ASSERT_GE(menuFrame, 0);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[9], std::make_pair(100, menuFrame)) << "100 as the menu shows";
    // 10, then a frame for the table build's start, then 20 to 80 a frame apart.
    EXPECT_EQ(shown[1].second - shown[0].second, 2) << "10 stays while the build starts";
    // Indexes 2 to 7 are the values 30 to 80. If 10 first shows in frame n, then 20 comes in n+2,
    // 30 in n+3 and so on up to 80 in n+8.
    for (size_t i = 2; i < 8; ++i) EXPECT_EQ(shown[i].second - shown[i - 1].second, 1) << shown[i].first;
    // The step from 80 to 90 has no upper limit because it waits for the table build, whose length
    // in frames varies.
    EXPECT_GE(shown[8].second - shown[7].second, 1);
    EXPECT_TRUE(hudUpAtNinety) << "the HUD is hidden in the step after the tables are ready";
    EXPECT_EQ(menuFrame, shown[8].second + 1) << "the finish runs in the frame after 90";
    EXPECT_FALSE(UI_GameUI::m_UI->object()->activeSelf());
}

TEST_F(StartupTest, AReturnFromAGameShowsTheMenuAtOnce) {
    UI_StartMenuUI::m_versionType = 0;
    Boot();
    // A weak reference can tell that the old screen is gone. A plain pointer would dangle after
    // the load. The HUD below is kept across loads, so a plain pointer is enough for it.
    engine::Weak<engine::Object> first(Screen()->object());
    engine::Object* hud = UI_GameUI::m_UI->object();
    // A copy, so that it can be compared with the static list after the second load.
    std::vector<int> history = UI_StartMenuUI::m_progressHistory;
    // Changed on purpose: start-up set Chinese once already, so without this the check below could
    // not show that the return sets it again.
    GlobalCtrl::m_language = Language::English;
    UI_GameUI::ShowUI();  // playing
    EXPECT_TRUE(GlobalCtrl::m_curUI == hud);

    UI_GameUI::HideUI();
    engine::SceneManager::LoadScene("StartMenu");
    // A single frame has to be enough here, where a cold start needs at least one for each
    // progress step.
    Frames(1);
    UI_StartMenuUI* again = Screen();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(first) << "the scene made a new start screen";
    EXPECT_TRUE(again->m_partButton->activeSelf()) << "the menu, at once";
    EXPECT_FALSE(again->m_sliderProgress->object()->activeSelf());
    EXPECT_EQ(UI_StartMenuUI::m_progressHistory, history) << "nothing is built again";
    EXPECT_EQ(GlobalCtrl::m_language, Language::Chinese);
    EXPECT_TRUE(GlobalCtrl::m_curUI == again->object());
    EXPECT_EQ(UI_GameUI::m_UI->object(), hud) << "the HUD was kept";
}

// The version type is left as SetUp applied it, so this start goes through the store login. No
// token is cached and loginState is unset, so nothing can log in without the button.
TEST_F(StartupTest, TheFirstLoginWaitsAtOneHundredForTheButton) {
    Boot(Reached100);
    // Extra frames after 100, to show that start-up really waits for the player and is not just
    // slow to bring up the menu.
    Frames(30);
    EXPECT_FALSE(MenuShown());
    UI_StartMenuUI* s = Screen();
    EXPECT_TRUE(s->m_partLogin->activeSelf());
    EXPECT_EQ(s->m_textProgress->text(), "100%");
    s->m_buttonLogin->Press();
    // The panel goes away within the press itself, before any frame runs, so the button cannot be
    // pressed twice for one login.
    EXPECT_FALSE(s->m_partLogin->activeSelf());
    // Sixty frames have to cover the login, the profile and the protection answer, each of which
    // completes in a later frame than its request.
    ASSERT_TRUE(RunUntil(MenuShown, 60));
    EXPECT_EQ(engine::Prefs::GetInt("loginState"), 1);
    EXPECT_TRUE(engine::services::MinorProtection::hasEnteredGame());
    EXPECT_TRUE(UI_StartMenuUI::m_disableMessage.empty());
    // The cached token: only its owner may read it, and no log line holds it.
    std::string tokenFile = engine::services::StoreAccount::TokenPath();
    struct stat st {};
    ASSERT_EQ(::stat(tokenFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string token = *engine::ReadFile(tokenFile);
    // The token file ends in a line break. With it the search could not match inside a single log
    // line, and the check would pass even if the token had been logged.
    token.pop_back();
    for (const auto& line : logs) EXPECT_EQ(line.find(token), std::string::npos) << line;
    // The log on disk is searched as well as the lines captured in memory, so a leak by either
    // route is found.
    EXPECT_EQ(engine::ReadFile(dataDir + "/zarn.log")->find(token), std::string::npos);
}

TEST_F(StartupTest, ABuildVariantThatNeverLogsInDoesNotWait) {
    // Like type 0, type 3 has no login step, so the menu comes with no button press and no cached
    // token.
    UI_StartMenuUI::m_versionType = 3;
    Boot();
    EXPECT_EQ(UI_StartMenuUI::m_progressHistory.back(), 100) << "the menu shows: start-up is done";
    EXPECT_FALSE(Screen()->m_partLogin->activeSelf());
}

// ---- the login matrix ----

namespace {
// One row of the table further down. The rows fill it by position, so a field that is added or
// moved here changes the meaning of every row and must be matched there. The first five fields set
// the start up, the rest are what must hold at the end.
struct LoginCase {
    const char* name;
    int loginState;        // the stored preference before the start
    int tokenMode;         // 0: no cached token; else the token file's mode
    bool pressLogin;       // the player presses the login button
    ServiceConfig config;  // how the stand-ins answer
    bool menu;             // the menu appears
    bool panel;            // the login panel is up at the end
    // Whether the app has been asked to quit by the end.
    bool quits;
    const char* disabled;  // the start of the error panel's text ("" when not disabled)
    // A first login stores 1 only once the profile has come too: a login or profile error leaves
    // 0. The protection answer does not change it, and a failed silent login leaves an earlier 1
    // in place.
    int loginStateAfter;
    const char* tip;  // a tip on the way ("" for none)
};

// Builds a changed config inside an expression, so a table row can hold it. It takes a plain
// function pointer, so the lambdas passed to it must not capture anything.
ServiceConfig With(void (*change)(ServiceConfig&)) {
    ServiceConfig c;
    change(c);
    return c;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LoginCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

class LoginMatrix : public StartupTest, public ::testing::WithParamInterface<LoginCase> {};
}  // namespace

TEST_P(LoginMatrix, Case) {
    const LoginCase& c = GetParam();
    ServiceConfig::Set(c.config);
    engine::Prefs::SetInt("loginState", c.loginState);
    if (c.tokenMode) {
        std::string token(64, 'a');
        // The content is the same in every case with a token, and the chmod below sets the exact
        // mode. So the 0600 and 0644 rows differ in the mode alone, and the refusal of the second
        // can have no other cause.
        ASSERT_TRUE(engine::WriteFileAtomic(engine::services::StoreAccount::TokenPath(), token + "\n", 0600));
        ::chmod(engine::services::StoreAccount::TokenPath().c_str(), (mode_t)c.tokenMode);
    }
    // Every tip shown on the way.
    std::string tips;
    // Tips are gathered in every frame because one stays up only briefly and would be gone by the
    // end of the case. The same text is added many times over, which does no harm as the result is
    // only searched.
    auto collect = [&tips](const std::function<bool()>& done, int frames) {
        return RunUntil([&] {
            tips += Tips();
            return done();
        }, frames);
    };
    engine::SceneManager::LoadScene("StartMenu");
    // Stops at whichever comes first. A silent login can bring the menu by itself, while other
    // cases stay at 100 with no menu.
    collect([] { return MenuShown() || Reached100(); }, 20000);
    // The condition never holds, so this steps ten frames. They give a silent login time to fail
    // and put up the button before the panel is looked at.
    collect([] { return false; }, 10);
    UI_StartMenuUI* s = Screen();
    ASSERT_NE(s, nullptr);
    if (c.pressLogin) {
        ASSERT_TRUE(s->m_partLogin->activeSelf()) << "the button is offered";
        s->m_buttonLogin->Press();
    }
    // The result is not used here: a case without a menu spends all 120 frames, and the next line
    // compares the outcome with the row.
    collect(MenuShown, 120);
    EXPECT_EQ(MenuShown(), c.menu) << "never a hang: the menu, the login button or the error panel";
    EXPECT_EQ(s->m_partButton->activeSelf(), c.menu);
    if (c.menu) {
        EXPECT_TRUE(Reached100()) << "a menu that shows has its start-up at 100, a later start's silent login too";
    } else {
        // Start-up stays at 100 %, behind the login button or the error panel.
        EXPECT_TRUE(Reached100());
        EXPECT_TRUE(s->m_sliderProgress->object()->activeSelf());
        EXPECT_EQ(s->m_textProgress->text(), "100%");
    }
    EXPECT_EQ(s->m_partLogin->activeSelf(), c.panel);
    EXPECT_EQ(engine::App::quitRequested(), c.quits);
    // rfind with position 0 is a starts-with test. An empty expected text matches every message,
    // so the comparison of emptiness below is what catches a message that should not be there.
    EXPECT_EQ(UI_StartMenuUI::m_disableMessage.rfind(c.disabled, 0), 0u) << UI_StartMenuUI::m_disableMessage;
    bool disabled = *c.disabled != 0;
    EXPECT_EQ(UI_StartMenuUI::m_disableMessage.empty(), !disabled);
    EXPECT_EQ(s->m_partError->activeSelf(), disabled);
    // The menu can be visible with the game disabled, as when protection refuses, so the buttons
    // are checked apart from the menu itself.
    EXPECT_EQ(s->m_buttonContinue->interactable(), !disabled);
    EXPECT_EQ(s->m_buttonNewGame->interactable(), !disabled);
    EXPECT_EQ(engine::Prefs::GetInt("loginState"), c.loginStateAfter);
    if (*c.tip) {
        EXPECT_NE(tips.find(c.tip), std::string::npos) << tips;
    }
}

// After the config, a row gives menu, panel, quits, error text, loginState and tip.
// ProtectionRefusesAfterTheButton reads true, false, false, an error text, 1: the menu shows
// behind the error panel. A login error gives false for both menu and panel, and a profile error
// gives false and true, with a tip. The row's name becomes part of the test's name, so it may hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Login, LoginMatrix,
    ::testing::Values(
        LoginCase{"SilentWithCachedToken", 1, 0600, false, {}, true, false, false, "", 1, ""},
        LoginCase{"SilentWithoutTokenOffersTheButton", 1, 0, false, {}, false, true, false, "", 1, ""},
        LoginCase{"ATokenOthersCanReadIsNotUsed", 1, 0644, false, {}, false, true, false, "", 1, ""},
        LoginCase{"FirstLoginByTheButton", 0, 0, true, {}, true, false, false, "", 1, ""},
        LoginCase{"CancelledQuits", 0, 0, true,
                  With([](ServiceConfig& c) {
                      // This login code asks the app to quit as well as filling the error panel.
                      // The code and the message both appear in the panel's text, so the expected
                      // string changes with either.
                      c.loginErrorCode = 80002;
                      c.loginErrorMessage = "user cancelled";
                  }),
                  false, false, true, "encounter exception:80002 message:user cancelled\n", 0, ""},
        LoginCase{"APlatformErrorDisablesTheGame", 0, 0, true,
                  With([](ServiceConfig& c) {
                      // Any difference from the row above comes from the code: the panel text is
                      // built the same way, but the app keeps running with the game disabled.
                      c.loginErrorCode = 70001;
                      c.loginErrorMessage = "network";
                  }),
                  false, false, false, "encounter exception:70001 message:network\n", 0, ""},
        LoginCase{"AProfileErrorOffersTheButtonAgain", 0, 0, true,
                  With([](ServiceConfig& c) {
                      // The login itself succeeds here and only the profile call fails. That
                      // counts as something to try again: a tip instead of the error panel, and
                      // the button comes back.
                      c.profileErrorCode = 40301;
                      c.profileErrorMessage = "profile unavailable";
                  }),
                  false, true, false, "", 0, "encounter exception:40301 message:profile unavailable"},
        LoginCase{"AProfileErrorOnTheSilentPath", 1, 0600, false,
                  With([](ServiceConfig& c) { c.profileErrorCode = 40301; }), false, true, false, "", 1,
                  "encounter exception:40301"},
        LoginCase{"ProtectionRefusesAfterTheButton", 0, 0, true,
                  With([](ServiceConfig& c) { c.protectionCode = 1001; }), true, false, false, "防沉迷认证失败", 1, ""},
        LoginCase{"ProtectionIsCheckedOnTheSilentPathToo", 1, 0600, false,
                  With([](ServiceConfig& c) { c.protectionCode = 1001; }), true, false, false, "防沉迷认证失败", 1, ""},
        LoginCase{"AProtectionErrorDisablesTheGame", 0, 0, true,
                  With([](ServiceConfig& c) { c.protectionError = "service down"; }), true, false, false,
                  "防沉迷认证异常: service down", 1, ""}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, AfterAProfileErrorTheButtonLogsInAgain) {
    ServiceConfig broken;
    broken.profileErrorCode = 40301;
    ServiceConfig::Set(broken);
    Boot(Reached100);
    Screen()->m_buttonLogin->Press();
    // Enough frames for the login to succeed and the profile to fail, after which the panel must
    // be back.
    Frames(10);
    ASSERT_TRUE(Screen()->m_partLogin->activeSelf());
    // Takes effect in the running start screen without a new load, so the second press is answered
    // by the new settings.
    ServiceConfig::Set(ServiceConfig{});
    Screen()->m_buttonLogin->Press();
    ASSERT_TRUE(RunUntil(MenuShown, 60));
    EXPECT_EQ(engine::Prefs::GetInt("loginState"), 1);
}

// ---- the menu ----

TEST_F(StartupTest, ABrokenContentTableLeavesContinueAndNewGameDoingNothing) {
    // The assets, with a tuning table the build refuses.
    std::string root = dataDir + "/assets";
    // The folder tree is rebuilt from links, so the real assets stay untouched. Json has to be a
    // real folder, because one file inside it is replaced.
    fs::create_directories(root + "/Json");
    for (const auto& e : fs::directory_iterator(engine::Resources::Root()))
        if (e.path().filename() != "Json") fs::create_directory_symlink(e.path(), root + "/" + e.path().filename().string());
    for (const auto& e : fs::directory_iterator(engine::Resources::Root() + "/Json"))
        if (e.path().filename() != "GameValue.json")
            fs::create_symlink(e.path(), root + "/Json/" + e.path().filename().string());
    // The stream is a temporary, so the file is closed and complete on disk at the end of this
    // statement, before start-up reads it.
    std::ofstream(root + "/Json/GameValue.json")
        << R"([{"id": "GV1001", "exp": "100", "score": "1", "godTrail": "", "difficulty": "1/1/1/1@1/1/1/1"}])";
    // Must come before Boot, since the tables are built from this root during start-up.
    engine::Resources::SetRoot(root);
    UI_StartMenuUI::m_versionType = 0;
    Boot();
    // State 3 is the error state, which the mod line reports with its own text. The menu still
    // appears, so a broken table does not stop start-up.
    EXPECT_EQ(ModManager::m_state, 3);
    UI_StartMenuUI* s = Screen();
    EXPECT_EQ(s->m_textMod->text().rfind("Mod读取出错", 0), 0u) << s->m_textMod->text();
    // Two seconds of frames take the timer well past 1, so a reset by either button would be plain
    // to see.
    Frames(120);
    float before = GlobalUpdateCtrl::m_timeSinceStart;
    ASSERT_GT(before, 1);
    s->m_buttonContinue->Press();
    s->m_buttonNewGame->Press();
    // Exact equality is right for these floats: no frame runs between the two reads, so only a
    // button could have changed the value.
    EXPECT_EQ(GlobalUpdateCtrl::m_timeSinceStart, before) << "nothing happened";
    EXPECT_TRUE(GlobalCtrl::m_curUI == s->object());
}

TEST_F(StartupTest, ContinueAndNewGameResetTheContinuousPlayTimer) {
    UI_StartMenuUI::m_versionType = 0;
    Boot();
    Frames(120);
    ASSERT_GT(GlobalUpdateCtrl::m_timeSinceStart, 1);
    Screen()->m_buttonContinue->Press();
    EXPECT_EQ(GlobalUpdateCtrl::m_timeSinceStart, 0);
    // Back from the save slots, the player starts a new game instead.
    GlobalCtrl::HideAllUI();
    // Half a second lets the timer leave 0 again. Otherwise the last check would hold even if New
    // Game did nothing.
    Frames(30);
    ASSERT_GT(GlobalUpdateCtrl::m_timeSinceStart, 0);
    Screen()->m_buttonNewGame->Press();
    EXPECT_EQ(GlobalUpdateCtrl::m_timeSinceStart, 0);
}

TEST(StartMenu, TheModLineFollowsTheModState) {
    struct {
        int state;
        std::string name;
        int version;
        // The expected line. In the third case the typed angle brackets become full-width ones, so
        // a mod's name cannot colour the menu. Its literal is split after \x9C because a hex
        // escape takes every hex digit that follows, and the c of "color" is one.
        std::string line;
    } cases[] = {
        {0, "", 0, ""},
        {1, "Big Mod", 107, "Mod: Big Mod"},
        {1, "<color=#ff0000>x</color>", 107, "Mod: \xEF\xBC\x9C" "color=#ff0000\xEF\xBC\x9Ex\xEF\xBC\x9C/color\xEF\xBC\x9E"},
        {2, "New Mod", 120, "当前Mod版本ver. 120不兼容游戏，请将Mod升级为ver. 107"},
        {3, "bad row", 107, "Mod读取出错bad row"},
        {3, "open failed: access is denied", 107, "Mod读取出错open failed: access is denied 请检查应用是否开启读取文件权限"},
    };
    for (const auto& c : cases) {
        // The line is built from these three statics alone, so no scene or start screen is needed.
        ModManager::m_state = c.state;
        ModManager::m_modName = c.name;
        ModManager::m_modVersion = c.version;
        EXPECT_EQ(UI_StartMenuUI::GetModLine(), c.line);
    }
    // There is no fixture here to tidy up, so the state is put back by hand for the tests that
    // follow.
    ModManager::m_state = 0;
}

TEST_F(StartupTest, TheCanvasScaleFollowsTheScreenShape) {
    UI_StartMenuUI::m_versionType = 0;
    Boot();
    // The numbers fit a reference of 1920 by 1080. Screens at least that wide in shape match the
    // height: 2400 by 1080 gives 1080/1080 = 1. Narrower ones match the width: 1600 by 1200 gives
    // 1600/1920 = 0.8333, and 1280 by 1024 gives 0.6667.
    struct {
        int w, h;
        float match, scale;
    } cases[] = {{2400, 1080, 1, 1.0f}, {1600, 1200, 0, 0.8333f}, {1920, 1080, 1, 1.0f}, {1280, 1024, 0, 0.6667f}};
    for (auto& c : cases) {
        engine::Window::SetSize(c.w, c.h);
        Screen()->RefreshCanvasScaler();
        EXPECT_EQ(Screen()->object()->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match);
        EXPECT_NEAR(GlobalCtrl::m_screenScale, c.scale, 1e-3f);
    }
}

TEST_F(StartupTest, TheStoredUnlockOpensVeryHard) {
    // Stored before Boot because start-up is what copies the preference into GlobalCtrl.
    engine::Prefs::SetInt("UnlockVeryHard", 1);
    UI_StartMenuUI::m_versionType = 0;
    Boot();
    EXPECT_TRUE(GlobalCtrl::m_unlockVeryHard);
}

namespace {
// A screen that closes on Escape, as every screen does.
class EscapeScreen : public UI_Base {
public:
    const char* ClassName() const override { return "EscapeScreen"; }
    void Update() override {
        // The order of the two conditions matters. Taking the release uses it up, so a screen that
        // is not the current one must not ask for it, or the screen on top would never see the
        // key.
        if (IsCurrentUI() && GlobalCtrl::TakeEscapeRelease()) GlobalCtrl::HideUI(object());
    }
};
}  // namespace

TEST_F(StartupTest, AnEscapeThatClosesAScreenDoesNotAlsoQuit) {
    UI_StartMenuUI::m_versionType = 0;
    Boot();
    // Made before the start screen of the next load, so it handles its frame first.
    engine::Object* screen = engine::ui::CreateCanvas("EscapeScreen", 0);
    screen->AddComponent<engine::CanvasGroup>();
    screen->AddComponent<EscapeScreen>();
    // Without this the load below would destroy the screen together with the old scene.
    engine::Object::DontDestroyOnLoad(screen);
    screen->SetActive(false);
    // A second load makes a new start screen, which is now younger than the test screen and so
    // comes after it in each frame.
    engine::SceneManager::LoadScene("StartMenu");
    Frames(2);
    GlobalCtrl::ShowUI(screen, false);
    ASSERT_TRUE(GlobalCtrl::m_curUI == screen);
    // Both screens run in this frame. The first closes itself and makes the start screen current,
    // so the start screen would quit on the same release if it had not been taken.
    PressEscape();
    EXPECT_TRUE(GlobalCtrl::m_curUI == Screen()->object()) << "the screen closed";
    EXPECT_FALSE(engine::App::quitRequested()) << "and the same release did not quit";
    PressEscape();
    EXPECT_TRUE(engine::App::quitRequested()) << "Escape on the start screen quits";
}

TEST_F(StartupTest, TheIconCheckNamesEveryMissingPicture) {
    UI_StartMenuUI::m_versionType = 0;
    Boot();
    for (auto* dic : {&GlobalCtrl::m_dicNPC}) dic->clear();
    GlobalCtrl::m_dicEquipment.clear();
    GlobalCtrl::m_dicDrug.clear();
    GlobalCtrl::m_dicEnhanceMaterial.clear();
    GlobalCtrl::m_dicSpecialItem.clear();
    GlobalCtrl::m_dicMonster.clear();
    GlobalCtrl::m_dicSkill.clear();
    // Tips left over from start-up are dropped, so the queue holds only what the check adds. No
    // frame runs between the press and the comparison, so nothing has moved to the screen yet.
    GlobalCtrl::m_listCenterTipsWaiting.clear();
    Screen()->ButtonCheckIconPress();
    EXPECT_EQ(std::vector<std::string>(GlobalCtrl::m_listCenterTipsWaiting.begin(), GlobalCtrl::m_listCenterTipsWaiting.end()),
              std::vector<std::string>{"检查完成"});
    // The tables are empty, so this is the only entry that can be reported. The tip uses its shown
    // name and not its id, and the closing tip still comes last.
    auto npc = std::make_shared<NPC>();
    npc->m_id = "NPC9";
    npc->m_name.m_str = "无名";
    npc->m_iconID = "NoSuchPortrait";
    GlobalCtrl::m_dicNPC["NPC9"] = npc;
    GlobalCtrl::m_listCenterTipsWaiting.clear();
    Screen()->ButtonCheckIconPress();
    EXPECT_EQ(std::vector<std::string>(GlobalCtrl::m_listCenterTipsWaiting.begin(), GlobalCtrl::m_listCenterTipsWaiting.end()),
              (std::vector<std::string>{"无名图标不存在", "检查完成"}));
}

TEST_F(StartupTest, EveryPictureTheDemoTablesNameExists) {
    // build/make-skill-icons and build/make-item-icons paint them; a row added without its
    // picture shows up here by name.
    UI_StartMenuUI::m_versionType = 0;
    Boot();
    // With empty tables the check would have nothing to look for and would pass for the wrong
    // reason.
    ASSERT_FALSE(GlobalCtrl::m_dicMonster.empty());
    GlobalCtrl::m_listCenterTipsWaiting.clear();
    Screen()->ButtonCheckIconPress();
    EXPECT_EQ(std::vector<std::string>(GlobalCtrl::m_listCenterTipsWaiting.begin(), GlobalCtrl::m_listCenterTipsWaiting.end()),
              std::vector<std::string>{"检查完成"});
}

TEST_F(StartupTest, TheFirstStartReadsTheSettingsFile) {
    GameSetting::m_showFPS = true;
    GameSetting::m_checkBGM = false;
    GameSetting::m_frameRate = 0;
    ASSERT_TRUE(engine::WriteFileAtomic(GameSetting::FilePath(), GameSetting::ToBytes()));
    // The statics were only set to fill the file. They are put back here, so the values checked
    // below can only have come from reading it.
    GameSetting::ResetDefaults();
    UI_StartMenuUI::m_versionType = 0;
    Boot();
    EXPECT_TRUE(GameSetting::m_showFPS);
    ASSERT_NE(FPSCtrl::m_instance, nullptr);
    // The counter object exists whatever the setting is, and the setting decides whether it is
    // active.
    EXPECT_TRUE(FPSCtrl::m_instance->object()->activeSelf()) << "the counter follows the setting";
    engine::AudioSource* music = BGMManager::m_instance->m_source;
    // Turning music off stops the playing and not the choice of track, so the clip is there for
    // when it is turned on.
    ASSERT_NE(music->clip(), nullptr) << "a peace track is ready";
    EXPECT_FALSE(music->isPlaying()) << "music is off";
    // The stored frame rate is a choice and not a rate: 0 stands for 50 frames per second, with
    // vsync off.
    EXPECT_EQ(engine::App::targetFrameRate, 50);
    EXPECT_FALSE(engine::App::vsync);
}

TEST_F(StartupTest, ALoginThatCannotStoreItsTokenDisablesTheGameWithTheReason) {
    fs::create_directory(engine::services::StoreAccount::TokenPath());  // nothing can be written there
    Boot(Reached100);
    Screen()->m_buttonLogin->Press();
    // A login error keeps start-up at 100 % behind the error panel: the menu never shows.
    EXPECT_FALSE(RunUntil(MenuShown, 60));
    EXPECT_EQ(Screen()->m_textProgress->text(), "100%");
    EXPECT_EQ(UI_StartMenuUI::m_disableMessage.rfind("登录异常: ", 0), 0u) << UI_StartMenuUI::m_disableMessage;
    EXPECT_FALSE(Screen()->m_buttonNewGame->interactable());
    // The preference is untouched by the failed login, so the next start offers the button again.
    EXPECT_EQ(engine::Prefs::GetInt("loginState"), 0);
}

TEST_F(StartupTest, ThePrivacyScreenAsksAndRejectingQuits) {
    UI_StartMenuUI::m_versionType = 0;
    Boot();
    UI_PrivacyUI::OpenUI();
    ASSERT_NE(UI_PrivacyUI::m_UI, nullptr);
    UI_PrivacyUI* p = UI_PrivacyUI::m_UI;
    EXPECT_TRUE(GlobalCtrl::m_curUI == p->object());
    EXPECT_FALSE(Screen()->object()->activeSelf()) << "it hides the screen below";
    EXPECT_EQ(p->m_textTitle->text(), "隐私政策");
    EXPECT_EQ(p->m_textPlayer->text(), "亲爱的玩家");
    const std::string& letter = p->m_textLetter->text();
    EXPECT_NE(letter.find("另外，游戏中的Mod功能需要获得读写本地SD卡数据的权限。请问你是否同意以上APP行为？"), std::string::npos);
    // Accepting closes the screen and makes the one below current again.
    p->ButtonAcceptPress();
    EXPECT_TRUE(GlobalCtrl::m_curUI == Screen()->object());
    EXPECT_FALSE(engine::App::quitRequested());
    UI_PrivacyUI::OpenUI();
    // The screen is kept after it closes and opened again, so the pointer p stays good for the
    // second round.
    EXPECT_EQ(UI_PrivacyUI::m_UI, p) << "made once";
    p->ButtonRejectPress();
    // The default "x" tells a stored empty text from a missing key. Start-up stored "v1.48"
    // earlier, so rejecting has cleared it.
    EXPECT_EQ(engine::Prefs::GetString("VersionTag", "x"), "");
    EXPECT_TRUE(engine::App::quitRequested());
}

TEST(Settings, NoDataFolderMeansNoSettingsFile) {
    // A tool that never opened the app must not write beside the file system's root.
    ASSERT_TRUE(engine::App::persistentDataPath().empty());
    // Simply joining the empty folder and the file name would give "/Setting.dat", the path
    // checked for at the end. The empty result tells saving and reading to do nothing.
    EXPECT_EQ(GameSetting::FilePath(), "");
    GameSetting::SaveSetting();
    GameSetting::ReadSetting();
    EXPECT_FALSE(fs::exists("/Setting.dat"));
}

TEST_F(StartupTest, SettingsSavedInTheDataFolderReadBack) {
    GameSetting::m_rightDownPos = 0;
    GameSetting::SaveSetting();
    // The exact size pins the layout of the file, so adding or dropping a stored field shows up
    // here.
    EXPECT_EQ(fs::file_size(dataDir + "/Setting.dat"), 41u);
    // Puts another value in memory, so that the 0 can only come back from the file.
    GameSetting::ResetDefaults();
    GameSetting::ReadSetting();
    EXPECT_EQ(GameSetting::m_rightDownPos, 0);
}
