// The careers' play scripts, run by the game as a player plays: each walks into the GP1003
// field, fights with the attack held and casts two career skills. The first and the last
// `world` dumps must show MP spent and the monsters' HP lowered (the slain leave the list).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/resources/Json.h"

extern char** environ;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs a scenario's script with its own developer start and returns its printed output.
int RunScript(const std::string& career, const std::string& script, std::string& out) {
    char tmpl[] = "/tmp/zarn-career-XXXXXX";
    if (!mkdtemp(tmpl)) return -1;
    std::string dir = tmpl, zarn = std::string(ZARN_BIN_DIR) + "/zarn";
    std::vector<std::string> args = {zarn,   "--headless", "--play",   career,  "--place",   "GP1003",
                                     "--seed", "2",         "--script", script, "--data-dir", dir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, (dir + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int status = -1;
    if (posix_spawn(&pid, zarn.c_str(), &io, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&io);
    out = ReadAll(dir + "/out.txt");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Snapshot {
    float mp = 0;
    double monsterHP = 0;  // the live monsters' HP together
    size_t monsters = 0;
};

std::vector<Snapshot> Dumps(const std::string& out) {
    std::vector<Snapshot> snaps;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("{\"place\"", 0) != 0) continue;
        engine::JsonDocument doc = engine::JsonDocument::Parse(line);
        if (!doc.IsValid()) continue;
        Snapshot s;
        s.mp = doc.Root().Get("heroes")[0].Get("mp").FloatOr(-1);
        engine::JsonValue ms = doc.Root().Get("monsters");
        s.monsters = ms.Size();
        for (size_t i = 0; i < ms.Size(); ++i) s.monsterHP += ms[i].Get("hp").FloatOr(0);
        snaps.push_back(s);
    }
    return snaps;
}

}  // namespace

TEST(CareerPlay, EachMeleeCareerSpendsMPOnItsSkillsAndWoundsTheField) {
    for (const char* career : {"Warrior", "Poisoner", "Assassin"}) {
        std::string name = career;
        for (char& ch : name) ch = (char)std::tolower((unsigned char)ch);
        std::string out;
        int rc = RunScript(career, std::string(ZARN_TEST_DIR) + "/scenarios/careers_" + name + ".json", out);
        ASSERT_EQ(rc, 0) << career << "\n" << out;
        std::vector<Snapshot> s = Dumps(out);
        ASSERT_EQ(s.size(), 2u) << career;
        EXPECT_LT(s[1].mp, s[0].mp - 10) << career << ": the two skills' MP";
        EXPECT_LT(s[1].monsterHP, s[0].monsterHP) << career;
        EXPECT_LT(s[1].monsters, s[0].monsters) << career << ": at least one monster slain";
    }
}
