// A career's play-through goes on into co-op: the Warrior of the journey, the game cleared,
// continues from the start screen, walks out of the house and opens a room in the lobby;
// two friends join it from their maps; in the meadow the host fights a monster down beside
// them, then ends the co-op game from the in-game menu, which sends both friends home. The
// journey's data folder comes from ZARN_JOURNEY_DATA (the suite's entry after the journey);
// without it the case has nothing to continue and is skipped.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RoomGame.h"

namespace {

// A friend by the developer start, into the room from the map; home again when the host ends it.
std::string Friend() {
    return IntoLobby("1") + R"(,
        {"type": "J1"},
        {"tap": "MultiplayerUI/Panel/ButtonJoinRoom"},
        {"waitFor": "screen", "equals": "UI_MultiplayerRoomUI", "frames": 2000000},
        {"expect": "roomHost", "equals": "false"},
        {"waitFor": "place", "equals": "GP1003", "frames": 2000000},
        {"waitFor": "remoteHeroes", "equals": "2", "frames": 2000000},
        {"waitFor": "place", "equals": "GP1001", "frames": 2000000},
        {"expect": "roomGame", "equals": "false"},
        {"expect": "errorTips", "equals": ""})";
}

TEST(JourneyCoop, TheClearedWarriorPlaysTheMeadowInARoomOfThree) {
    const char* journey = std::getenv("ZARN_JOURNEY_DATA");
    if (!journey || !*journey) GTEST_SKIP() << "run after the Warrior's journey (ZARN_JOURNEY_DATA)";
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    RoomGame host(server.port, R"(
        {"waitFor": "menuShown", "equals": true, "frames": 2000000},
        {"tap": "StartMenuUI/PartButton/ButtonContinue"}, {"wait": 2},
        {"expect": "text", "arg": "ContinueUI/ButtonCareer0/PartInfo/TextName", "equals": "阿剑"},
        {"tap": "ContinueUI/ButtonCareer0"},
        {"waitFor": "place", "equals": "GP1001", "frames": 2000000},
        {"waitFor": "screen", "equals": "UI_GameUI", "frames": 2000000},
        {"expect": "playerValue", "arg": "gameState", "equals": "1"},
        {"repeat": 1, "until": {"expect": "indoors", "equals": "false"}, "steps": [
          {"expect": "walkTo", "arg": "HouseDoorIn", "equals": "walking"},
          {"waitFor": "autoWalk", "equals": "false", "frames": 2000000},
          {"keyDown": "d"},
          {"waitFor": "indoors", "equals": "false", "frames": 2000000},
          {"keyUp": "d"},
          {"wait": 30}
        ]},
        )" + IntoLobby("0") + "," + HostRoomOfThree("J1", false) + R"(,
        {"expect": "playerValue", "arg": "level", "equals": "60"},
        {"waitFor": "monsterCount", "not": "0", "frames": 2000000},
        {"expect": "markKills", "equals": "marked"},
        {"repeat": 20, "until": {"expect": "killsSinceMark", "not": "0"}, "steps": [
          {"expect": "walkToMonster", "not": ""},
          {"repeat": 40, "until": {"expect": "monsterNearHero", "not": "0"}, "steps": [{"wait": 15}]},
          {"key": "w"},
          {"keyDown": "j"},
          {"wait": 180},
          {"keyUp": "j"}
        ]},
        {"expect": "killsSinceMark", "not": "0"},
        {"expect": "heroDying", "equals": "false"},
        {"tap": "GameUI/ButtonMenu"}, {"wait": 2},
        {"expect": "screen", "equals": "UI_MultiplayerQuitUI"},
        {"tap": "MultiplayerQuitUI/Panel/ButtonEnd"},
        {"waitFor": "place", "equals": "GP1001", "frames": 2000000},
        {"expect": "roomGame", "equals": "false"},
        {"expect": "errorTips", "equals": ""})",
                  {"--seed", "11"}, "", journey);
    ASSERT_GT(host.pid, 0);
    ASSERT_TRUE(Logs(host, "lobby: in room J1 as its host", 60)) << host.Report();
    RoomGame archer(server.port, Friend(), {"--play", "Archer", "--place", "GP1001", "--seed", "5"});
    ASSERT_GT(archer.pid, 0);
    RoomGame mage(server.port, Friend(), {"--play", "Mage", "--place", "GP1001", "--seed", "5"});
    ASSERT_GT(mage.pid, 0);
    ASSERT_TRUE(AllExit({&host, &archer, &mage}, 120)) << host.Report() << archer.Report() << mage.Report();
    EXPECT_TRUE(host.Passed()) << host.Report();
    EXPECT_TRUE(archer.Passed()) << archer.Report();
    EXPECT_TRUE(mage.Passed()) << mage.Report();
}

}  // namespace
