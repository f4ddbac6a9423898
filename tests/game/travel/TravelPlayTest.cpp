// The world map and teleport points played as a player plays them, in two runs of the
// game on one data folder: the first travels from the city to the meadow and back on the
// map, marks a teleport point and leaves again (the journey saves); the second continues
// that save from the start screen and teleports to the point.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs the headless game on `dir` with a script and extra arguments; its exit status.
int Play(const std::string& dir, const std::string& script, std::vector<std::string> extra) {
    std::string zarn = std::string(ZARN_BIN_DIR) + "/zarn";
    std::vector<std::string> args = {zarn, "--headless", "--data-dir", dir, "--seed", "5", "--script",
                                     std::string(ZARN_TEST_DIR) + "/game/travel/scripts/" + script};
    args.insert(args.end(), extra.begin(), extra.end());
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
    return status;
}

TEST(TravelPlay, TravelOnTheMapMarkAPointThenContinueAndTeleport) {
    char tmpl[] = "/tmp/zarn-travel-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    int first = Play(dir, "travel_and_mark.json", {"--play", "Warrior", "--place", "GP1001"});
    EXPECT_TRUE(WIFEXITED(first) && WEXITSTATUS(first) == 0) << ReadAll(dir + "/zarn.log");
    if (WIFEXITED(first) && WEXITSTATUS(first) == 0) {
        int second = Play(dir, "continue_and_teleport.json", {});
        EXPECT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) == 0) << ReadAll(dir + "/zarn.log");
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
