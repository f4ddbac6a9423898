// A hostile member in a co-op room, against a real room server: a host game (the developer
// start, a Warrior in a field) and our own intruder program, which joins as an ordinary
// member and sends forged deaths, forged hits on the host's hero and bodies that are not
// its own, then one plausible hit. The host's game keeps what it has and takes the hit.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "RoomGame.h"

namespace {

// Waits for `done`, at most `seconds`.
template <class F>
bool Within(double seconds, F done) {
    double end = nettest::Now() + seconds;
    while (nettest::Now() < end) {
        if (done()) return true;
        usleep(20000);
    }
    return false;
}

// The lines of `out` that start with `prefix`, in order.
std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

struct Monster {
    std::string kind;
    double hp = 0, hpLimit = 0;
    bool dying = false;
};

// The monsters of a world dump.
std::vector<Monster> Monsters(const std::string& dump) {
    std::vector<Monster> out;
    std::regex re(R"re(\{"id":"[^"]*","kind":"([^"]*)","position":\[[^\]]*\],"hp":([-0-9.e+]+),"hpLimit":([-0-9.e+]+),"dying":(true|false)\})re");
    for (std::sregex_iterator it(dump.begin(), dump.end(), re), end; it != end; ++it)
        out.push_back({(*it)[1].str(), std::stod((*it)[2].str()), std::stod((*it)[3].str()), (*it)[4].str() == "true"});
    return out;
}

std::string Field(const std::string& text, const std::string& key) {
    std::smatch m;
    std::regex re("\"" + key + "\":(\"[^\"]*\"|[^,}\\]]*)");
    return std::regex_search(text, m, re) ? m[1].str() : "";
}

// The intruder: its printed lines go to a file of the host's folder.
struct Intruder {
    pid_t pid = -1;
    int status = -1;
    std::string out;
    Intruder(uint16_t port, const std::string& monsterBody, const std::string& outFile) : out(outFile) {
        std::string exe = std::string(ZARN_BIN_DIR) + "/zarn-room-intruder";
        std::vector<std::string> args = {exe, "--port", std::to_string(port), "--app-id", nettest::kAppId,
                                         "--room", "R1", "--monster-body", monsterBody};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid, exe.c_str(), &io, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&io);
    }
    ~Intruder() {
        if (pid > 0 && status == -1) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    bool Exited() { return status != -1 || (pid > 0 && waitpid(pid, &status, WNOHANG) == pid); }
    std::string Out() const { return ReadAll(out); }
};

TEST(HostileMember, ForgedDeathsHitsAndBodiesChangeNothingAndAPlausibleHitLands) {
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    // Dumps: before, after the forged phase (the intruder's hero gone, its forged bodies
    // still in the room), after the plausible hit.
    RoomGame host(server.port, R"(
        {"waitFor": "monsterCount", "not": "0", "frames": 2000000},
        {"dump": "world"}, {"dump": "player"},
        {"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000},
        {"waitFor": "remoteHeroes", "equals": "0", "frames": 2000000},
        {"dump": "world"}, {"dump": "player"},
        {"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000},
        {"waitFor": "remoteHeroes", "equals": "0", "frames": 2000000},
        {"dump": "world"})",
                  {"--play", "Warrior", "--place", "GP1003", "--room", "R1", "--seed", "5"});
    ASSERT_GT(host.pid, 0);
    ASSERT_TRUE(Within(15, [&] { return !Lines(host.Out(), "{\"place\"").empty() || host.Exited(); })) << host.Report();
    std::vector<Monster> before = Monsters(Lines(host.Out(), "{\"place\"").at(0));
    ASSERT_FALSE(before.empty()) << host.Out();

    Intruder intruder(server.port, before.front().kind, host.dir + "/intruder.txt");
    ASSERT_GT(intruder.pid, 0);
    ASSERT_TRUE(Within(40, [&] { return host.Exited() && intruder.Exited(); }))
        << host.Report() << "\nintruder:\n" << intruder.Out();
    ASSERT_TRUE(host.Passed()) << host.Report() << "\nintruder:\n" << intruder.Out();
    ASSERT_TRUE(WIFEXITED(intruder.status) && WEXITSTATUS(intruder.status) == 0) << intruder.Out();

    std::vector<std::string> worlds = Lines(host.Out(), "{\"place\""), players = Lines(host.Out(), "{\"name\"");
    ASSERT_EQ(worlds.size(), 3u) << host.Out();
    ASSERT_EQ(players.size(), 2u) << host.Out();
    std::vector<Monster> forged = Monsters(worlds[1]), hit = Monsters(worlds[2]);

    // Forged deaths: every monster keeps its HP, no foreign monster body joined them, and the
    // host was paid nothing.
    ASSERT_EQ(forged.size(), before.size()) << worlds[1];
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_FALSE(forged[i].dying) << worlds[1];
        EXPECT_GE(forged[i].hp, before[i].hp - 1) << worlds[1];
    }
    EXPECT_EQ(Field(players[1], "money"), Field(players[0], "money"));
    EXPECT_EQ(Field(players[1], "exp"), Field(players[0], "exp"));
    // Forged hits: the host's hero stands where it was with its HP.
    EXPECT_EQ(Field(worlds[1], "place"), "\"GP1003\"");
    EXPECT_EQ(Field(worlds[1], "hp"), Field(worlds[0], "hp")) << worlds[0] << "\n" << worlds[1];
    EXPECT_EQ(Field(worlds[1], "dying"), "false");

    // The plausible hit landed on one monster.
    ASSERT_EQ(hit.size(), before.size()) << worlds[2];
    int lower = 0;
    for (const Monster& m : hit) lower += m.hp < m.hpLimit * 0.8;
    EXPECT_EQ(lower, 1) << worlds[2] << "\nintruder:\n" << intruder.Out();

    // Refusals were told of, in a few lines, not one per call.
    std::string log = host.Log();
    EXPECT_NE(log.find("monster damage from actor"), std::string::npos) << log;
    EXPECT_NE(log.find("hero damage from actor"), std::string::npos) << log;
    EXPECT_NE(log.find("spawn from actor"), std::string::npos) << log;
    EXPECT_LT(std::count(log.begin(), log.end(), '\n'), 400) << log;
}

}  // namespace
