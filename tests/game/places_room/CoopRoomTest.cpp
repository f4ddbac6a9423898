// Two games in one room against a real room server, both started by the developer start,
// the member joining a running host: the heroes see each other move, the member sees the
// host's monsters and is hurt by its copies of them, and the host leaving sends the member
// home once.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "RoomGame.h"

namespace {

// A Warrior in room R1 on the place, by the developer start.
struct Game : RoomGame {
    Game(uint16_t port, const std::string& place, const std::string& steps)
        : RoomGame(port, steps, {"--play", "Warrior", "--place", place, "--room", "R1", "--seed", "5"}) {}
};

// Waits until a game has loaded its place (a member then joins a running host).
bool Loaded(Game& g, double seconds = 10) {
    double end = nettest::Deadline(seconds);
    while (nettest::Now() < end && !g.Exited()) {
        if (g.Log().find("developer start: Warrior in") != std::string::npos) return true;
        usleep(20000);
    }
    return false;
}

// The printed `world` dumps of a run, in order.
std::vector<std::string> Dumps(const std::string& out) {
    std::vector<std::string> dumps;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"place\"", 0) == 0) dumps.push_back(line);
    return dumps;
}

// The part of a dump between `"key":[` and its closing bracket.
std::string List(const std::string& dump, const std::string& key) {
    size_t at = dump.find("\"" + key + "\":[");
    if (at == std::string::npos) return "";
    at += key.size() + 4;
    int depth = 1;
    size_t end = at;
    for (; end < dump.size() && depth > 0; ++end) depth += dump[end] == '[' ? 1 : dump[end] == ']' ? -1 : 0;
    return dump.substr(at, end - at - 1);
}

// Each hero's or monster's object text in a list.
std::vector<std::string> Objects(const std::string& list) {
    std::vector<std::string> out;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '{' && depth++ == 0) start = i;
        if (list[i] == '}' && --depth == 0) out.push_back(list.substr(start, i - start + 1));
    }
    return out;
}

std::string Field(const std::string& object, const std::string& key) {
    std::smatch m;
    std::regex re("\"" + key + "\":(\\[[^\\]]*\\]|\"[^\"]*\"|[^,}]*)");
    return std::regex_search(object, m, re) ? m[1].str() : "";
}

// The other player's hero in a dump (the one that is not local).
std::string RemoteHero(const std::string& dump) {
    for (const auto& h : Objects(List(dump, "heroes")))
        if (Field(h, "local") == "false") return h;
    return "";
}

// Steps that walk the local hero forward and stop it.
const char* kWalk = R"({"keyDown": "w"}, {"wait": 60}, {"keyUp": "w"}, {"wait": 10}, {"expect": "heroTravel", "not": "0"}, {"expect": "heroTravel", "not": "1"}, {"expect": "heroTravel", "not": "2"})";

TEST(CoopRoom, TwoHeroesSeeEachOtherMove) {
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    // The host waits for the member's hero to stand in the field, then to walk away,
    // walks its own, and stays until the member has gone.
    Game host(server.port, "GP1003", std::string(R"(
        {"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000},
        {"waitFor": "remoteHeroAway", "equals": "true", "frames": 2000000},
        {"dump": "world"}, )") + kWalk + R"(,
        {"waitFor": "remoteHeroes", "equals": "0", "frames": 2000000})");
    ASSERT_GT(host.pid, 0);
    ASSERT_TRUE(Loaded(host)) << host.Report();
    // The member sees the host's hero standing, walks, then waits to see the host's hero move.
    Game member(server.port, "GP1003", std::string(R"(
        {"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000},
        {"dump": "world"}, )") + kWalk + R"(,
        {"waitFor": "remoteHeroAway", "equals": "true", "frames": 2000000},
        {"dump": "world"})");
    ASSERT_GT(member.pid, 0);
    ASSERT_TRUE(AllExit({&host, &member})) << host.Report() << member.Report();
    ASSERT_TRUE(host.Passed()) << host.Report();
    ASSERT_TRUE(member.Passed()) << member.Report();

    auto seen = Dumps(member.Out());
    ASSERT_EQ(seen.size(), 2u) << member.Out();
    std::string before = RemoteHero(seen[0]), after = RemoteHero(seen[1]);
    ASSERT_FALSE(before.empty()) << seen[0];
    EXPECT_EQ(Field(before, "career"), "\"Warrior\"");
    EXPECT_NE(Field(before, "position"), Field(after, "position")) << before << "\n" << after;
    // The host saw the member's hero after it walked.
    auto hostSeen = Dumps(host.Out());
    ASSERT_EQ(hostSeen.size(), 1u) << host.Out();
    EXPECT_FALSE(RemoteHero(hostSeen[0]).empty()) << hostSeen[0];
}

TEST(CoopRoom, TheHostLeavingSendsTheMemberHomeOnce) {
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    Game host(server.port, "GP1003", R"({"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000})");
    ASSERT_GT(host.pid, 0);
    ASSERT_TRUE(Loaded(host)) << host.Report();
    // The member may not have seen the host's hero before the host goes: it waits for home.
    Game member(server.port, "GP1003", R"(
        {"waitFor": "place", "equals": "GP1001", "frames": 2000000},
        {"expect": "tips", "equals": "与服务器失去连接"},
        {"wait": 300},
        {"expect": "place", "equals": "GP1001"})");
    ASSERT_GT(member.pid, 0);
    ASSERT_TRUE(AllExit({&host, &member})) << host.Report() << member.Report();
    EXPECT_TRUE(host.Passed()) << host.Report();
    ASSERT_TRUE(member.Passed()) << member.Report();
}

// The host's field is populated before the member arrives; the member's own place load
// must keep the copies that came first, each with the host's id.
TEST(CoopRoom, TheMemberSeesTheHostsMonsters) {
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    Game host(server.port, "GP1003", R"(
        {"waitFor": "monsterCount", "not": "0", "frames": 2000000},
        {"dump": "world"},
        {"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000},
        {"waitFor": "remoteHeroes", "equals": "0", "frames": 2000000})");
    ASSERT_GT(host.pid, 0);
    ASSERT_TRUE(Loaded(host)) << host.Report();
    // The member stays a while after its dump, so the host sees its hero before it goes.
    Game member(server.port, "GP1003", R"(
        {"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000},
        {"waitFor": "monsterCount", "not": "0", "frames": 2000000},
        {"wait": 30},
        {"dump": "world"},
        {"wait": 300})");
    ASSERT_GT(member.pid, 0);
    ASSERT_TRUE(AllExit({&host, &member})) << host.Report() << member.Report();
    ASSERT_TRUE(host.Passed()) << host.Report();
    ASSERT_TRUE(member.Passed()) << member.Report();
    auto hostDumps = Dumps(host.Out()), memberDumps = Dumps(member.Out());
    ASSERT_EQ(hostDumps.size(), 1u);
    ASSERT_EQ(memberDumps.size(), 1u);
    auto ids = [](const std::string& dump) {
        std::multiset<std::string> s;
        for (const auto& m : Objects(List(dump, "monsters"))) s.insert(Field(m, "id"));
        return s;
    };
    auto hostIds = ids(hostDumps[0]), memberIds = ids(memberDumps[0]);
    ASSERT_FALSE(hostIds.empty()) << hostDumps[0];
    EXPECT_EQ(memberIds, hostIds) << hostDumps[0] << "\n" << memberDumps[0];
}

// A member's hero is hurt by its own copy of a host's monster: the host's monster chooses
// and starts the swing, the member's copy plays it, and its hit event hurts the member's
// hero, which only the member's copy may.
TEST(CoopRoom, AHostsMonsterHurtsTheMembersHeroThroughTheMembersCopy) {
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    Game host(server.port, "GP1003", R"(
        {"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000},
        {"waitFor": "remoteHeroes", "equals": "0", "frames": 2000000})");
    ASSERT_GT(host.pid, 0);
    ASSERT_TRUE(Loaded(host)) << host.Report();
    // The member walks up to the little monster left of the arrival point and stands.
    Game member(server.port, "GP1003", R"(
        {"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000},
        {"waitFor": "monsterCount", "not": "0", "frames": 2000000},
        {"expect": "heroHurt", "equals": "false"},
        {"keyDown": "w"}, {"keyDown": "a"}, {"wait": 170}, {"keyUp": "w"}, {"keyUp": "a"},
        {"waitFor": "heroHurt", "equals": "true", "frames": 1800},
        {"wait": 60})");
    ASSERT_GT(member.pid, 0);
    ASSERT_TRUE(AllExit({&host, &member})) << host.Report() << member.Report();
    EXPECT_TRUE(host.Passed()) << host.Report();
    EXPECT_TRUE(member.Passed()) << member.Report();
}

}  // namespace

// A chest the host's kill leaves is the host's: the member is refused with the host tip and
// the chest stays; the host picks it up and it is gone for both.
TEST(CoopRoom, OnlyTheHostPicksUpTheHostsChest) {
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    Game host(server.port, "GP1003", R"(
        {"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000},
        {"expect": "dropChest", "arg": "DR1001", "equals": "dropped"},
        {"waitFor": "remoteHeroAway", "equals": "true", "frames": 3000},
        {"waitFor": "active", "arg": "GameUI/ImagePickChest", "equals": true, "frames": 600},
        {"tap": "GameUI/ImagePickChest"},
        {"waitFor": "screen", "equals": "UI_ConfirmChestUI", "frames": 60},
        {"tap": "ConfirmChestUI/Panel/ButtonOK"},
        {"waitFor": "screen", "equals": "UI_GameUI", "frames": 60},
        {"expect": "chests", "equals": "0"},
        {"expect": "playerValue", "arg": "bagDrug/0", "equals": "DR1001"},
        {"waitFor": "remoteHeroes", "equals": "0", "frames": 2000000})");
    ASSERT_GT(host.pid, 0);
    ASSERT_TRUE(Loaded(host)) << host.Report();
    Game member(server.port, "GP1003", std::string(R"(
        {"waitFor": "remoteHeroes", "equals": "1", "frames": 2000000},
        {"waitFor": "chestsSeen", "equals": "1", "frames": 3000},
        {"expect": "chests", "equals": "0"},
        {"expect": "active", "arg": "GameUI/ImagePickChest", "equals": false},
        {"expect": "tapChest", "equals": "asked"},
        {"waitFor": "screen", "equals": "UI_ConfirmChestUI", "frames": 60},
        {"tap": "ConfirmChestUI/Panel/ButtonOK"},
        {"wait": 2},
        {"expect": "screen", "equals": "UI_ConfirmChestUI"},
        {"expect": "tips", "contains": "只有主机玩家可以捡起物品"},
        {"expect": "playerValue", "arg": "bagDrug/0", "equals": ""},
        {"tap": "ConfirmChestUI/Panel/ButtonCancel"},
        {"waitFor": "screen", "equals": "UI_GameUI", "frames": 60}, )") + kWalk + R"(,
        {"waitFor": "chestsSeen", "equals": "0", "frames": 3000},
        {"expect": "playerValue", "arg": "bagDrug/0", "equals": ""})");
    ASSERT_GT(member.pid, 0);
    ASSERT_TRUE(AllExit({&host, &member}, 40)) << host.Report() << member.Report();
    EXPECT_TRUE(host.Passed()) << host.Report();
    EXPECT_TRUE(member.Passed()) << member.Report();
}
