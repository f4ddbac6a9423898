// Play scripts that need assets of their own: zarn runs them headless with the asset folder
// pointed at a copy (links to the real assets, with the tables a script changes).
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
// Links every entry of the real assets into `root`, except the tables in `replaced`, which
// the caller writes.
void LinkAssets(const std::string& root, const std::vector<std::string>& replaced) {
    const std::string real = engine::Resources::Root();
    fs::create_directories(root + "/Json");
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "Json") fs::create_directory_symlink(e.path(), root + "/" + e.path().filename().string());
    for (const auto& e : fs::directory_iterator(real + "/Json")) {
        std::string name = e.path().filename().string();
        if (std::find(replaced.begin(), replaced.end(), name) == replaced.end())
            fs::create_symlink(e.path(), root + "/Json/" + name);
    }
}

// Starts zarn with `args` (after the program name), its asset folder at `assets` when one
// is given, its output to `output` when one is given; returns its pid, or -1.
pid_t SpawnZarn(const std::vector<std::string>& args, const std::string& assets, const std::string& output = "") {
    std::string zarn = std::string(ZARN_BIN_DIR) + "/zarn";
    std::vector<std::string> env;
    if (!assets.empty()) env.push_back("ZARN_ASSETS=" + assets);
    for (char** e = environ; *e; ++e)
        if (assets.empty() || std::string(*e).rfind("ZARN_ASSETS=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> all{zarn};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = 0;
    int rc = posix_spawn(&pid, zarn.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits for a spawned zarn; returns its exit code (-1 when it did not exit normally).
int WaitZarn(pid_t pid) {
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs zarn on a script; returns its exit code (-1 when it could not run).
int RunZarn(const std::string& script, const std::string& assets, const std::string& dataDir) {
    return WaitZarn(SpawnZarn({"--headless", "--script", script, "--data-dir", dataDir}, assets));
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (access((std::string(ZARN_BIN_DIR) + "/zarn").c_str(), X_OK) != 0) GTEST_SKIP() << "zarn is not built";
        char tmpl[] = "/tmp/zarn-scenario-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    std::string dir;
};
}  // namespace

TEST_F(ScenarioTest, ABrokenContentTableShowsTheErrorAndBlocksContinueAndNewGame) {
    LinkAssets(dir + "/assets", {"GameValue.json"});
    // Four difficulty rows and no god-trial waves: the build refuses the tuning table.
    std::ofstream(dir + "/assets/Json/GameValue.json")
        << R"([{"id": "GV1001", "exp": "100", "score": "1", "godTrail": "", "difficulty": "1/1/1/1@1/1/1/1@1/1/1/1@1/1/1/1"}])";
    std::string script = std::string(ZARN_TEST_DIR) + "/scenarios/broken_table/start.json";
    EXPECT_EQ(RunZarn(script, dir + "/assets", dir + "/data"), 0) << "the play script failed (its log is above)";
}

// The content tables build on a worker while the progress bar runs; quitting at any of
// those frames must stop it before the tables go away: a clean exit (the sanitizer build
// turns a read of freed memory into a failure) and no build error that never happened.
TEST_F(ScenarioTest, QuittingAtAnyEarlyFrameEndsCleanly) {
    constexpr int kFrames = 30, kAtOnce = 6;
    for (int first = 1; first <= kFrames; first += kAtOnce) {
        std::vector<pid_t> runs;
        for (int n = first; n < first + kAtOnce && n <= kFrames; ++n) {
            const std::string data = dir + "/data" + std::to_string(n);
            runs.push_back(SpawnZarn({"--headless", "--frames", std::to_string(n), "--data-dir", data}, "",
                                     dir + "/out" + std::to_string(n)));
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            const int n = first + (int)i;
            EXPECT_EQ(WaitZarn(runs[i]), 0) << "quit at frame " << n << ":\n" << ReadAll(dir + "/out" + std::to_string(n));
        }
    }
    for (int n = 1; n <= kFrames; ++n) {
        const std::string said = ReadAll(dir + "/out" + std::to_string(n)) +
                                 ReadAll(dir + "/data" + std::to_string(n) + "/zarn.log");
        EXPECT_EQ(said.find("content build failed"), std::string::npos) << "quit at frame " << n << ":\n" << said;
    }
}

// SIGTERM (the desktop ending the session) saves as the window's close button does, then
// the game exits cleanly: the hero of a developer start, who was never saved, has a save.
TEST_F(ScenarioTest, SIGTERMSavesTheGameAndExitsCleanly) {
    const std::string script = dir + "/play.json";
    std::ofstream(script) << R"([{"dump": "player"}, {"wait": 10000000}])";
    const std::string out = dir + "/out", data = dir + "/data";
    pid_t pid = SpawnZarn({"--headless", "--play", "Warrior", "--place", "GP1003", "--script", script, "--data-dir", data},
                          "", out);
    ASSERT_GT(pid, 0);
    bool playing = false;
    for (int i = 0; i < 600 && !playing; ++i) {  // the dump shows once the place is live
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        playing = ReadAll(out).find("\"career\"") != std::string::npos;
    }
    EXPECT_TRUE(playing) << ReadAll(out);
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitZarn(pid), 0) << ReadAll(out);
    EXPECT_TRUE(fs::exists(data + "/Warrior.dat")) << ReadAll(out);
}

// Values that still play are warnings naming the cell, and the checker passes the tables:
// a stone recipe of no base pieces, and an NPC, a monster and a summon whose look does not
// resolve (an NPC with an empty icon strands a load of its city).
TEST_F(ScenarioTest, TheCheckerPrintsWarningsAndPasses) {
    const std::string tool = std::string(ZARN_BIN_DIR) + "/zarn-content";
    if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "zarn-content is not built";
    struct Edit {
        const char* table;
        const char* was;
        const char* now;
        const char* warning;
    };
    const Edit edits[] = {
        {"EnhanceMaterial", R"("baseID": "EM1001", "baseNum": 3)", R"("baseID": "EM1001", "baseNum": 0)",
         R"(content warning: table "EnhanceMaterial", row 1 (id "EM1002"), key "baseNum")"},
        {"NPC", R"("icon": "Hans")", R"("icon": "")", R"(content warning: table "NPC", row 0 (id "NPC1001"), key "icon")"},
        {"Monster", R"("icon": "Balrog")", R"("icon": "NoSuchMonsterLook")",
         R"(content warning: table "Monster", row 0 (id "MON1001"), key "icon": no body look "NoSuchMonsterLook")"},
        {"Summon", R"("icon": "Death")", R"("icon": "Skeleton")",
         R"(content warning: table "Summon", row 0 (id "SUM1001"), key "icon": no body look "Skeleton")"},
    };
    std::vector<std::string> replaced;
    for (const Edit& e : edits) replaced.push_back(std::string(e.table) + ".json");
    LinkAssets(dir + "/assets", replaced);
    for (const Edit& e : edits) {
        std::string table = ReadAll(engine::Resources::Root() + "/Json/" + e.table + ".json");
        const size_t at = table.find(e.was);
        ASSERT_NE(at, std::string::npos) << "the shipped " << e.table << " table no longer has " << e.was;
        table.replace(at, std::string(e.was).size(), e.now);
        std::ofstream(dir + "/assets/Json/" + e.table + ".json") << table;
    }

    FILE* p = popen((tool + " " + dir + "/assets/Json 2>&1").c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    for (const Edit& e : edits) EXPECT_NE(out.find(e.warning), std::string::npos) << e.table << "\n" << out;
    EXPECT_NE(out.find("with 4 warnings"), std::string::npos) << out;
}
