#pragma once
// A co-op room inside one benchmark process: the room server on a loopback port, the game's
// own client (which makes the room and so hosts it, running the monsters) and a second
// member's client. Step() services them around one frame of the game, as when every member
// runs at 60 Hz. The server is polled there too, unless it runs on a thread of its own, as
// the real server answers at once rather than once a frame (then read its figures only
// after Close()). A room may hold a third member too (each member has one hero).
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/App.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"
#include "game/core/NetworkPlayer.h"

namespace bench {

struct BenchRoom {
    static constexpr double kFrame = 1.0 / 60;
    engine::net::RoomServer server;
    engine::net::RoomClient member;  // the other member
    engine::net::RoomClient third;   // a third member, when the room was opened with one
    bool withThird = false;
    uint16_t port = 0;
    std::thread serverThread;
    std::atomic<bool> stop{false};

    // The server's and the member's turn; outside the game's frame.
    void Service() {
        if (!serverThread.joinable()) server.Poll(0);
        member.Service();
        if (withThird) third.Service();
        if (!serverThread.joinable()) server.Poll(0);
    }
    void RunServerOnThread() {
        serverThread = std::thread([this] { server.Run(stop); });
    }
    void Step() {
        Service();
        engine::App::Frame(kFrame);  // services the game's own client first
    }
    template <class F>
    bool Until(F&& done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (done()) return true;
            usleep(500);
        }
        return false;
    }
    // Starts the server, makes room `name` from the game's client and lets the member (and
    // with `thirdMember` the third) join. The game's network objects are made from its
    // templates. False, with a line on standard error, when any of it fails.
    bool Open(const char* appId, const char* name, bool thirdMember = false) {
        engine::net::ServerConfig cfg;
        cfg.appId = appId;
        cfg.bindAddress = "127.0.0.1";
        std::string error;
        bool started = false;
        for (int attempt = 0; attempt < 20 && !started; ++attempt) {
            cfg.port = (uint16_t)(30000 + (getpid() * 7 + attempt * 131) % 20000);
            started = server.Start(cfg, &error);
        }
        if (!started) {
            std::fprintf(stderr, "no room server: %s\n", error.c_str());
            return false;
        }
        port = cfg.port;
        NetworkPlayer::InstallObjectHooks();
        engine::net::RoomClient& me = engine::net::RoomClient::Main();
        withThird = thirdMember;
        member.Connect("127.0.0.1", port, appId, "cn");
        if (withThird) third.Connect("127.0.0.1", port, appId, "cn");
        me.Connect("127.0.0.1", port, appId, "cn");
        bool ok = Until([&] { return member.IsReady() && (!withThird || third.IsReady()) && me.IsReady(); }) &&
                  me.CreateRoom(name, 3) && Until([&] { return me.InRoom(); }) && member.JoinRoom(name) &&
                  Until([&] { return member.InRoom(); }) &&
                  (!withThird || (third.JoinRoom(name) && Until([&] { return third.InRoom(); })));
        if (!ok) {
            std::fprintf(stderr, "the room did not open\n");
            return false;
        }
        NetworkPlayer::m_isMultiPlayer = true;
        return true;
    }
    void Close() {
        engine::net::RoomClient::Main().Disconnect();
        member.Disconnect();
        if (withThird) third.Disconnect();
        stop = true;
        if (serverThread.joinable()) serverThread.join();
    }
    ~BenchRoom() {
        stop = true;
        if (serverThread.joinable()) serverThread.join();
    }
};

}  // namespace bench
