// Co-op reached only through the game's screens, three game processes and one room server on
// this machine: the host opens the map, picks a field and creates a room in the lobby, two
// friends join it by name from their maps, the host starts, all three stand in the field, a
// helper kills a monster the host's world runs (the host is paid for it), and the other
// helper ends its co-op game through the in-game menu and is home alone. Also: a room game
// whose server dies sends every member home, and the lobby reaches a new server afterwards.
#include <gtest/gtest.h>

#include "RoomGame.h"

namespace {

std::vector<std::string> Play(const char* career) { return {"--play", career, "--place", "GP1001", "--seed", "5"}; }

TEST(CoopScreens, ThreePlayersMeetThroughTheLobbyFightTogetherAndOneQuitsHome) {
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    RoomGame host(server.port, IntoLobby("0") + "," + HostRoomOfThree("R1", true) + R"(,
        {"expect": "strength", "equals": "90"},
        {"expect": "monsterKills", "equals": "0"},
        {"expect": "rewardsSinceFirstAsked", "equals": "none"},
        {"waitFor": "monsterKills", "not": "0", "frames": 2000000},
        {"expect": "rewardsSinceFirstAsked", "contains": "money"},
        {"waitFor": "remoteHeroes", "equals": "0", "frames": 2000000})",
                  Play("Warrior"));
    ASSERT_GT(host.pid, 0);
    ASSERT_TRUE(Logs(host, "lobby: in room R1 as its host")) << host.Report();
    // The Archer walks up to the nearest monster and shoots it until it falls.
    RoomGame archer(server.port, IntoLobby("1") + R"(,
        {"type": "R1"},
        {"tap": "MultiplayerUI/Panel/ButtonJoinRoom"},
        {"waitFor": "screen", "equals": "UI_MultiplayerRoomUI", "frames": 2000000},
        {"expect": "roomHost", "equals": "false"},
        {"waitFor": "place", "equals": "GP1003", "frames": 2000000},
        {"waitFor": "remoteHeroes", "equals": "2", "frames": 2000000},
        {"expect": "strength", "equals": "100"},
        {"waitFor": "monsterCount", "not": "0", "frames": 2000000},
        {"expect": "walkToMonster", "equals": "walking"},
        {"waitFor": "monstersWithin", "arg": "6", "not": "0", "frames": 3000},
        {"key": "w"},
        {"keyDown": "j"},
        {"waitFor": "monsterDying", "not": "0", "frames": 2000000},
        {"keyUp": "j"},
        {"dump": "world"},
        {"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000})",
                    Play("Archer"));
    ASSERT_GT(archer.pid, 0);
    // The Mage stands until a monster falls, then ends its co-op game from the in-game menu.
    RoomGame mage(server.port, IntoLobby("1") + R"(,
        {"type": "R1"},
        {"tap": "MultiplayerUI/Panel/ButtonJoinRoom"},
        {"waitFor": "screen", "equals": "UI_MultiplayerRoomUI", "frames": 2000000},
        {"waitFor": "place", "equals": "GP1003", "frames": 2000000},
        {"waitFor": "remoteHeroes", "equals": "2", "frames": 2000000},
        {"waitFor": "monsterDying", "not": "0", "frames": 2000000},
        {"tap": "GameUI/ButtonMenu"}, {"wait": 2},
        {"expect": "screen", "equals": "UI_MultiplayerQuitUI"},
        {"tap": "MultiplayerQuitUI/Panel/ButtonEnd"},
        {"waitFor": "place", "equals": "GP1001", "frames": 2000000},
        {"wait": 120},
        {"expect": "place", "equals": "GP1001"},
        {"expect": "roomGame", "equals": "false"},
        {"expect": "roomMembers", "equals": "0"},
        {"expect": "remoteHeroes", "equals": "0"},
        {"expect": "openScreen", "arg": "BigMap", "equals": "open"})",
                  Play("Mage"));
    ASSERT_GT(mage.pid, 0);
    ASSERT_TRUE(AllExit({&host, &archer, &mage}, 90)) << host.Report() << archer.Report() << mage.Report();
    EXPECT_TRUE(host.Passed()) << host.Report();
    EXPECT_TRUE(archer.Passed()) << archer.Report();
    EXPECT_TRUE(mage.Passed()) << mage.Report();
}

// The server dies under a room game: both members go home within the peer timeout with the
// tip, and the host's lobby then reaches a server started again and makes a new room.
TEST(CoopScreens, ARoomGameWhoseServerDiesSendsBothHomeAndTheLobbyWorksAgain) {
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    const char* net = R"(, "timeoutMs": 2000)";
    // Each waits for home: on a slow machine a game may not yet have seen the other's hero
    // when the server dies.
    const char* home = R"(
        {"waitFor": "place", "equals": "GP1001", "frames": 2000000},
        {"expect": "tips", "equals": "与服务器失去连接"},
        {"expect": "roomGame", "equals": "false"},
        {"wait": 60},
        {"expect": "place", "equals": "GP1001"})";
    RoomGame host(server.port, std::string(home) + "," + IntoLobby("0") + R"(,
        {"type": "R2"},
        {"tap": "MultiplayerUI/Panel/ButtonCreateRoom"},
        {"waitFor": "screen", "equals": "UI_MultiplayerRoomUI", "frames": 2000000},
        {"expect": "roomHost", "equals": "true"})",
                  {"--play", "Warrior", "--place", "GP1003", "--room", "R1", "--seed", "5"}, net);
    ASSERT_GT(host.pid, 0);
    ASSERT_TRUE(Logs(host, "developer start: Warrior in")) << host.Report();
    RoomGame member(server.port, home, {"--play", "Archer", "--place", "GP1003", "--room", "R1", "--seed", "5"}, net);
    ASSERT_GT(member.pid, 0);
    ASSERT_TRUE(Logs(member, "developer start: Archer in")) << member.Report();
    usleep(500000);  // both stand in the field
    // A crash: nobody is told; a new server on the port knows none of the old connections.
    server.Stop(SIGKILL);
    const double lost = nettest::Now();
    ASSERT_TRUE(server.Restart());
    ASSERT_TRUE(Logs(member, "the connection was lost", 10)) << member.Report();
    ASSERT_TRUE(Logs(host, "the connection was lost", 10)) << host.Report();
    EXPECT_LT(nettest::Now() - lost, 2.0 + 3.0) << "within the peer timeout";
    ASSERT_TRUE(AllExit({&host, &member}, 60)) << host.Report() << member.Report();
    EXPECT_TRUE(member.Passed()) << member.Report();
    EXPECT_TRUE(host.Passed()) << host.Report();
}

}  // namespace
