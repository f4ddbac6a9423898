#pragma once
// One headless game process in a room on the test server (and the lobby steps and waits the
// co-op tests share): a data folder of its own with a
// net.json naming the server and the play script, its printed output kept in out.txt; the
// process is killed if still running and its folder removed at the end.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/net/NetTestUtil.h"

extern char** environ;

inline std::string ReadAll(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct RoomGame {
    std::string dir;
    pid_t pid = -1;
    int status = -1;

    // `options` follow "zarn --headless"; the data folder and the script are added.
    // `netExtra`: more keys for net.json (",\"timeoutMs\": 2000").
    // `from`: a data folder whose saves the game starts with (a copy; the folder is untouched).
    RoomGame(uint16_t port, const std::string& steps, std::vector<std::string> options, const std::string& netExtra = "",
             const std::string& from = "") {
        char tmpl[] = "/tmp/zarn-room-XXXXXX";
        if (!mkdtemp(tmpl)) return;
        dir = tmpl;
        if (!from.empty()) {
            std::error_code ec;
            std::filesystem::copy(from, dir, std::filesystem::copy_options::recursive, ec);
            if (ec) return;
        }
        std::ofstream(dir + "/net.json") << "{\"address\": \"127.0.0.1\", \"port\": " << port << ", \"appId\": \""
                                         << nettest::kAppId << "\"" << netExtra << "}";
        std::ofstream(dir + "/script.json") << "{\"steps\": [" << steps << "]}";
        std::string zarn = std::string(ZARN_BIN_DIR) + "/zarn";
        std::vector<std::string> args = {zarn, "--headless"};
        args.insert(args.end(), options.begin(), options.end());
        for (const char* a : {"--data-dir", dir.c_str(), "--script"}) args.push_back(a);
        args.push_back(dir + "/script.json");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 1, (dir + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid, zarn.c_str(), &io, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&io);
    }
    ~RoomGame() {
        if (pid > 0 && status == -1) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    RoomGame(const RoomGame&) = delete;
    RoomGame& operator=(const RoomGame&) = delete;

    // Asks the game to quit (it logs where its script stood), then kills it if it does not.
    void Stop() {
        if (pid <= 0 || Exited()) return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 300 && !Exited(); ++i) usleep(10000);
        if (!Exited()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    bool Exited() { return status != -1 || (pid > 0 && waitpid(pid, &status, WNOHANG) == pid); }
    bool Passed() const { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    std::string Out() const { return ReadAll(dir + "/out.txt"); }
    std::string Log() const { return ReadAll(dir + "/zarn.log"); }
    std::string Report() const { return "exit status " + std::to_string(status) + "\n" + Out() + "\n" + Log(); }
};

// The world map's way into the lobby for the meadow, with the aiming asked on the way.
inline std::string IntoLobby(const char* aim) {
    return std::string(R"(
        {"tap": "GameUI/ButtonBigMap"}, {"wait": 2},
        {"tap": "BigMapUI/PartMap/ImageMap/Place_GP1003/ImagePlace"},
        {"tap": "BigMapUI/PartInfo/ButtonMultiplayer"}, {"wait": 2},
        {"expect": "screen", "equals": "UI_SelectControlTypeUI"},
        {"tap": "SelectControlTypeUI/Panel/ButtonOption)") + aim + R"("}, {"wait": 2},
        {"expect": "screen", "equals": "UI_MultiplayerUI"},
        {"waitFor": "lobbyCover", "equals": "false", "frames": 2000000},
        {"tap": "MultiplayerUI/Panel/InputFieldName"})";
}

// The host's steps from the lobby on: a room of three by `name` is made and started once both
// friends are in (`earlyStart`: a Start pressed before they are is refused first), and all
// three stand in the meadow.
inline std::string HostRoomOfThree(const char* name, bool earlyStart) {
    return std::string(R"(
        {"type": ")") + name + R"("},
        {"tap": "MultiplayerUI/Panel/ButtonCreateRoom"},
        {"waitFor": "screen", "equals": "UI_MultiplayerRoomUI", "frames": 2000000},
        {"expect": "roomHost", "equals": "true"},)" +
           (earlyStart ? R"(
        {"tap": "MultiplayerRoomUI/Panel/ButtonStart"},
        {"expect": "screen", "equals": "UI_MultiplayerRoomUI"},)"
                       : "") +
           R"(
        {"waitFor": "roomMembers", "equals": "3", "frames": 2000000},
        {"wait": 120},
        {"tap": "MultiplayerRoomUI/Panel/ButtonStart"},
        {"waitFor": "place", "equals": "GP1003", "frames": 2000000},
        {"waitFor": "remoteHeroes", "equals": "2", "frames": 2000000},
        {"expect": "roomGame", "equals": "true"})";
}

// Waits for the game's log to hold `text` (a game that has ended holds what it wrote).
inline bool Logs(RoomGame& g, const std::string& text, double seconds = 30) {
    double end = nettest::Now() + seconds;
    while (nettest::Now() < end) {
        bool ended = g.Exited();
        if (g.Log().find(text) != std::string::npos) return true;
        if (ended) return false;
        usleep(20000);
    }
    return false;
}

// Waits for every game to end, at most `seconds` (with the sanitizers' slack).
inline bool AllExit(std::vector<RoomGame*> games, double seconds = 20) {
    double end = nettest::Deadline(seconds);
    while (nettest::Now() < end) {
        bool all = true;
        for (RoomGame* g : games) all = g->Exited() && all;
        if (all) return true;
        usleep(20000);
    }
    for (RoomGame* g : games) g->Stop();  // each logs the step it was stuck on
    return false;
}
