// A room game started by the developer start, against a real room server: a member who
// never reaches the loading state does not hold the others on the loading screen.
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

TEST(RoomLoad, AMemberThatNeverReachesTheStateDoesNotHoldTheOthers) {
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    // The room's host joins first and then never loads anything.
    nettest::TestClient idle;
    ASSERT_TRUE(nettest::ConnectAndWait(idle, server.port));
    ASSERT_TRUE(idle.client.CreateRoom("R1", 3));
    ASSERT_TRUE(nettest::PumpUntil({&idle}, [&] { return idle.client.InRoom(); }));

    char tmpl[] = "/tmp/zarn-roomload-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    std::ofstream(dir + "/net.json") << "{\"address\": \"127.0.0.1\", \"port\": " << server.port << ", \"appId\": \""
                                     << nettest::kAppId << "\"}";
    std::ofstream(dir + "/script.json") << R"({"steps": [
        {"expect": "place", "equals": "GP1001"},
        {"expect": "npcCount", "not": "0"},
        {"expect": "monsterCount", "equals": "0"},
        {"quit": 0}]})";

    std::string zarn = std::string(ZARN_BIN_DIR) + "/zarn";
    std::vector<std::string> args = {zarn, "--headless", "--play", "Warrior", "--room", "R1",
                                     "--data-dir", dir, "--script", dir + "/script.json"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, zarn.c_str(), nullptr, nullptr, argv.data(), environ), 0);

    // Keep the idle host in the room while the game loads.
    int status = -1;
    bool exited = nettest::PumpUntil(
        {&idle}, [&] { return waitpid(pid, &status, WNOHANG) == pid; }, 90);
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(exited) << "the game stayed on the loading screen";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(dir + "/zarn.log");

    std::string log = ReadAll(dir + "/zarn.log");
    EXPECT_NE(log.find("in room R1 as a member"), std::string::npos) << log;
    EXPECT_NE(log.find("did not load the scene in time"), std::string::npos) << log;
    EXPECT_NE(log.find("did not place its hero in time"), std::string::npos) << log;
    // The host saw the member publish both loading states.
    EXPECT_GE(std::count(idle.events.begin(), idle.events.end(), "props:2:NetworkState"), 2) << idle.events.size();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

namespace {

// The room's host leaves while the member is still on the loading screen, waiting for it:
// the member goes home once, with one tip, and stays there.
TEST(RoomLoad, AHostLeavingWhileTheMemberLoadsSendsItHomeOnce) {
    nettest::ServerProcess server;
    ASSERT_TRUE(server.Running());
    nettest::TestClient host;
    ASSERT_TRUE(nettest::ConnectAndWait(host, server.port));
    ASSERT_TRUE(host.client.CreateRoom("R1", 3));
    ASSERT_TRUE(nettest::PumpUntil({&host}, [&] { return host.client.InRoom(); }));

    char tmpl[] = "/tmp/zarn-roomleave-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    std::ofstream(dir + "/net.json") << "{\"address\": \"127.0.0.1\", \"port\": " << server.port << ", \"appId\": \""
                                     << nettest::kAppId << "\"}";
    std::ofstream(dir + "/script.json") << R"({"steps": [
        {"expect": "place", "equals": "GP1001"},
        {"expect": "tips", "equals": "与服务器失去连接"},
        {"wait": 300},
        {"expect": "place", "equals": "GP1001"},
        {"quit": 0}]})";
    std::string zarn = std::string(ZARN_BIN_DIR) + "/zarn";
    std::vector<std::string> args = {zarn,   "--headless", "--play",     "Warrior", "--place",  "GP1003",
                                     "--room", "R1",       "--data-dir", dir,       "--script", dir + "/script.json"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, zarn.c_str(), nullptr, nullptr, argv.data(), environ), 0);

    // The member has published its first loading state and now waits for the host, who
    // never publishes one; the host leaves then.
    bool waiting = nettest::PumpUntil(
        {&host}, [&] { return std::count(host.events.begin(), host.events.end(), "props:2:NetworkState") >= 1; }, 30);
    EXPECT_TRUE(waiting);
    host.client.Disconnect();

    int status = -1;
    bool exited = false;
    for (int i = 0; i < 3000 && !exited; ++i) {
        exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!exited) usleep(10000);
    }
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    std::string log = ReadAll(dir + "/zarn.log");
    ASSERT_TRUE(exited) << "the member never got home\n" << log;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
