// The save tool as players and scripts run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Files.h"

namespace {

struct Result {
    // Stays -1 when no pipe could be made, a value that no exit status or signal gives.
    int code = -1;
    std::string out;
};

// Runs the tool with an argument vector and collects what it prints.
Result RunTool(const std::vector<std::string>& args) {
    std::string tool = std::string(ZARN_BIN_DIR) + "/zarn-save";
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        // Only standard output goes into the pipe; what the tool writes to standard error is not
        // in `out`.
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv{const_cast<char*>(tool.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(tool.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output that
        // the child inherited from the test process; 127 is the shell's code for a command that
        // was not found.
        _exit(127);
    }
    // While the parent holds a write end open, read never reports the end of the data and the loop
    // below would hang.
    close(fds[1]);
    Result r;
    char buf[4096];
    // The pipe is drained before waitpid, because a tool that prints more than the pipe holds
    // would block while the parent waits for it.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.out.append(buf, (size_t)n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool killed by a signal gives 128 plus its number, as in a shell: signal 11 becomes 139,
    // so a crash can't pass for a refusal with code 1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

class SaveTool : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here also skips the test body, but TearDown still runs, with `dir` empty.
        if (!engine::FileExists(std::string(ZARN_BIN_DIR) + "/zarn-save")) GTEST_SKIP() << "zarn-save is not built";
        char tmpl[] = "/tmp/zarn-savetool-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

}  // namespace

TEST_F(SaveTool, NewThenCheckEveryCareer) {
    const char* careers[] = {"Warrior", "Archer", "Mage", "Summoner", "Assassin", "Poisoner"};
    // Paired with the careers by index. There are five difficulties for six careers, so Normal
    // comes twice.
    const char* difficulties[] = {"VeryEasy", "Easy", "Normal", "Hard", "VeryHard", "Normal"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(careers[i]);
        Result made = RunTool({"new", careers[i], difficulties[i], dir, "--seed", "3"});
        ASSERT_EQ(made.code, 0) << made.out;
        std::string file = dir + "/" + careers[i] + ".dat";
        EXPECT_EQ(made.out, file + "\n");
        Result checked = RunTool({"check", file});
        EXPECT_EQ(checked.code, 0) << checked.out;
        // The amount is left open because starting money depends on the difficulty; the two exact
        // lines after the loop pin it for Normal and VeryEasy.
        EXPECT_EQ(checked.out.rfind(std::string(careers[i]) + " level 1 money ", 0), 0u) << checked.out;
        EXPECT_NE(checked.out.find(" day 0 place GP1001\n"), std::string::npos) << checked.out;
    }
    EXPECT_EQ(RunTool({"check", dir + "/Mage.dat"}).out, "Mage level 1 money 1000 day 0 place GP1001\n");  // Normal
    EXPECT_EQ(RunTool({"check", dir + "/Assassin.dat"}).out, "Assassin level 1 money 2000 day 0 place GP1001\n");
}

TEST_F(SaveTool, CheckRefusesWithTheGamesTip) {
    ASSERT_EQ(RunTool({"new", "Mage", "Normal", dir}).code, 0);
    std::string mage = engine::ReadFile(dir + "/Mage.dat").value_or("");
    ASSERT_FALSE(mage.empty());
    // Writes the file at once and returns its path, so building the table below also creates the
    // damaged files.
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    struct Case {
        std::string file;
        std::string tip;
    };
    // The version is the first four bytes, low byte first: 99 69 10 0c is 0x0c106999, or
    // 202402201, and four ff bytes read as -1. The halved file and garbage.dat keep a good version
    // and so fail later, with the format tip. Archer.dat is intact but holds a Mage, which the
    // game refuses without a tip.
    const Case cases[] = {
        {put("Warrior.dat", mage.substr(0, mage.size() / 2)), "存档格式不兼容\n"},
        {put("Summoner.dat", ""), "SaveInfoError<Summoner.dat>unexpected end of data at byte 0\n"},
        {put("Poisoner.dat", std::string("\x99\x69\x10\x0c", 4) + mage.substr(4)),
         "Poisoner.dat存档文件版本号为202402201，与当前程序不兼容，无法加载存档\n"},
        {put("Archer.dat", mage), "(no tip) the file holds a run of the career Mage, not Archer\n"},
        {put("Assassin.dat", std::string(5000, '\xff')), "Assassin.dat存档文件版本号为-1，与当前程序不兼容，无法加载存档\n"},
        {put("garbage.dat", mage.substr(0, 60) + std::string(5000, '\xff')), "存档格式不兼容\n"},
        {dir + "/nothing.dat", "错误：文件路径" + dir + "/nothing.dat不存在，无法加载存档\n"},
    };
    for (const Case& c : cases) {
        Result r = RunTool({"check", c.file});
        EXPECT_EQ(r.code, 1) << c.file;
        EXPECT_EQ(r.out, c.tip) << c.file;
    }
    // Code 2 marks a wrong command line, here an unknown career or no arguments, as against 1 for
    // a refused file.
    EXPECT_EQ(RunTool({"new", "Knight", "Normal", dir}).code, 2);
    EXPECT_EQ(RunTool({}).code, 2);
}
