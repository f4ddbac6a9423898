// A room game started by the developer start, against a real room server: a member who
// never reaches the loading state does not hold the others on the loading screen, and a
// host leaving while a member still loads sends that member home.
#include <gtest/gtest.h>

#include "RoomGame.h"

namespace {

// A game joining room R1 by the developer start.
struct Member : RoomGame {
    Member(uint16_t port, const std::string& steps, std::vector<std::string> extra)
        : RoomGame(port, steps, WithRoom(std::move(extra))) {}
    static std::vector<std::string> WithRoom(std::vector<std::string> extra) {
        std::vector<std::string> o = {"--play", "Warrior", "--room", "R1"};
        o.insert(o.end(), extra.begin(), extra.end());
        return o;
    }
};

TEST(RoomLoad, AMemberThatNeverReachesTheStateDoesNotHoldTheOthers) {
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    // The room's host joins first and then never loads anything.
    nettest::TestClient idle;
    ASSERT_TRUE(nettest::ConnectAndWait(idle, server.port));
    ASSERT_TRUE(idle.client.CreateRoom("R1", 3));
    ASSERT_TRUE(nettest::PumpUntil({&idle}, [&] { return idle.client.InRoom(); }));

    Member member(server.port, R"(
        {"expect": "place", "equals": "GP1001"},
        {"expect": "npcCount", "not": "0"},
        {"expect": "monsterCount", "equals": "0"},
        {"quit": 0})", {});
    ASSERT_GT(member.pid, 0);
    // Keep the idle host in the room while the game loads.
    ASSERT_TRUE(nettest::PumpUntil({&idle}, [&] { return member.Exited(); }, 90)) << "the game stayed on the loading screen";
    EXPECT_TRUE(member.Passed()) << member.Log();

    std::string log = member.Log();
    EXPECT_NE(log.find("in room R1 as a member"), std::string::npos) << log;
    EXPECT_NE(log.find("did not load the scene in time"), std::string::npos) << log;
    EXPECT_NE(log.find("did not place its hero in time"), std::string::npos) << log;
    // The host saw the member publish both loading states.
    EXPECT_GE(std::count(idle.events.begin(), idle.events.end(), "props:2:NetworkState"), 2) << idle.events.size();
}

// The room's host leaves while the member is still on the loading screen, waiting for it:
// the member goes home once, with one tip, and stays there.
TEST(RoomLoad, AHostLeavingWhileTheMemberLoadsSendsItHomeOnce) {
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    nettest::TestClient host;
    ASSERT_TRUE(nettest::ConnectAndWait(host, server.port));
    ASSERT_TRUE(host.client.CreateRoom("R1", 3));
    ASSERT_TRUE(nettest::PumpUntil({&host}, [&] { return host.client.InRoom(); }));

    Member member(server.port, R"(
        {"expect": "place", "equals": "GP1001"},
        {"expect": "tips", "equals": "与服务器失去连接"},
        {"wait": 300},
        {"expect": "place", "equals": "GP1001"},
        {"quit": 0})", {"--place", "GP1003"});
    ASSERT_GT(member.pid, 0);
    // The member has published its first loading state and now waits for the host, who
    // never publishes one; the host leaves then.
    EXPECT_TRUE(nettest::PumpUntil(
        {&host}, [&] { return std::count(host.events.begin(), host.events.end(), "props:2:NetworkState") >= 1; }, 30));
    host.client.Disconnect();
    for (int i = 0; i < 3000 && !member.Exited(); ++i) usleep(10000);
    ASSERT_TRUE(member.Exited()) << "the member never got home\n" << member.Log();
    EXPECT_TRUE(member.Passed()) << member.Log();
}

}  // namespace
