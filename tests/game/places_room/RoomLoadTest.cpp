// A room game started by the developer start, against a real room server: a member who
// never reaches the loading state does not hold the others on the loading screen, and a
// host leaving while a member still loads sends that member home.
#include <gtest/gtest.h>

#include <spawn.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/net/NetTestUtil.h"

extern char** environ;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A game joining room R1 on the test server with a data folder of its own and a play
// script; killed if still running and its folder removed at the end.
struct Member {
    std::string dir;
    pid_t pid = -1;
    int status = -1;

    Member(uint16_t port, const std::string& steps, std::vector<std::string> extra) {
        char tmpl[] = "/tmp/zarn-roomload-XXXXXX";
        if (!mkdtemp(tmpl)) return;
        dir = tmpl;
        std::ofstream(dir + "/net.json") << "{\"address\": \"127.0.0.1\", \"port\": " << port << ", \"appId\": \""
                                         << nettest::kAppId << "\"}";
        std::ofstream(dir + "/script.json") << "{\"steps\": [" << steps << "]}";
        std::string zarn = std::string(ZARN_BIN_DIR) + "/zarn";
        std::vector<std::string> args = {zarn, "--headless", "--play", "Warrior", "--room", "R1",
                                         "--data-dir", dir, "--script", dir + "/script.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, zarn.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
    }
    ~Member() {
        if (pid > 0 && status == -1) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    bool Exited() { return status != -1 || (pid > 0 && waitpid(pid, &status, WNOHANG) == pid); }
    bool Passed() const { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    std::string Log() const { return ReadAll(dir + "/zarn.log"); }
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
