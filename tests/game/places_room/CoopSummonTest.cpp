// Two games in one room: the member's Summoner calls Death and sends it to seek; Death
// strikes the host's monsters through the member's copies of them, and the host, whose
// hero never attacks, sees its monsters hurt.
#include <gtest/gtest.h>

#include "RoomGame.h"

namespace {
// Both players share place, room and seed; career and steps are what differ between them.
struct Game : RoomGame {
    Game(uint16_t port, const char* career, const std::string& steps)
        : RoomGame(port, steps, {"--play", career, "--place", "GP1003", "--room", "R1", "--seed", "5"}) {}
};

// Polls the log every 20 ms and gives up early once the game has exited. The career must be the
// one the game was started with, since it is part of the line searched for.
bool Loaded(Game& g, const std::string& career, double seconds = 10) {
    double end = nettest::Deadline(seconds);
    while (nettest::Now() < end && !g.Exited()) {
        if (g.Log().find("developer start: " + career + " in") != std::string::npos) return true;
        usleep(20000);
    }
    return false;
}

bool BothExit(Game& a, Game& b, double seconds = 60) {
    double end = nettest::Deadline(seconds);
    while (nettest::Now() < end) {
        bool done = a.Exited();
        // b.Exited() stands before the && so that it is called on every pass, even while a is
        // still running.
        done = b.Exited() && done;
        if (done) return true;
        usleep(20000);
    }
    return false;
}
}  // namespace

TEST(CoopSummon, AMembersSummonHurtsTheHostsMonsterThroughItsCopy) {
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    // The zero check runs once the member's hero is there but before its summon is called, so the
    // later non-zero count shows harm done after the member joined.
    Game host(server.port, "Warrior", R"(
        {"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000},
        {"expect": "monstersHurt", "equals": "0"},
        {"waitFor": "monstersHurt", "not": "0", "frames": 2000000},
        {"waitFor": "remoteHeroes", "equals": "0", "frames": 2000000})");
    ASSERT_GT(host.pid, 0);
    // Starting the member only now makes it join a room whose host is already in the field.
    ASSERT_TRUE(Loaded(host, "Warrior")) << host.Report();
    // The summon is counted before the tap that sends it out. The long last wait keeps the member
    // in the room while the summon finds and strikes a monster.
    Game member(server.port, "Summoner", R"(
        {"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000},
        {"expect": "wearSkill", "arg": "1:SK1034", "equals": "worn"},
        {"wait": 5},
        {"key": "2"},
        {"wait": 200},
        {"expect": "summons", "equals": "1"},
        {"tap": "GameUI/PartFellow/ButtonFellow1"},
        {"wait": 1500})");
    ASSERT_GT(member.pid, 0);
    ASSERT_TRUE(BothExit(host, member)) << host.Report() << member.Report();
    EXPECT_TRUE(member.Passed()) << member.Report();
    EXPECT_TRUE(host.Passed()) << host.Report();
}
