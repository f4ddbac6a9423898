// Play scripts that need assets of their own: zarn runs them headless with the asset folder
// pointed at a copy (links to the real assets, with the tables a script changes).
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Runs zarn on a script; returns its exit code (-1 when it could not run).
int RunZarn(const std::string& script, const std::string& assets, const std::string& dataDir) {
    std::string zarn = std::string(ZARN_BIN_DIR) + "/zarn";
    std::vector<std::string> env{"ZARN_ASSETS=" + assets};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ZARN_ASSETS=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{zarn, "--headless", "--script", script, "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, zarn.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
