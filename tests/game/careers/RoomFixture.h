// The field fixture in a co-op room on a real room server: this process's game client and
// one test member, both serviced while the game's frames run.
#pragma once
#include <functional>

#include "engine/net/NetTestUtil.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "CareerFixture.h"

class RoomFixture : public CareerFixture {
protected:
    void SetUp() override {
        CareerFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(server.Running());
        engine::net::UseTemplatesForNetworkObjects(member.client);
        NetworkPlayer::InstallObjectHooks();
    }
    void TearDown() override {
        Main().Disconnect();
        Pump([] { return false; }, 0.1);
        CareerFixture::TearDown();
    }
    static engine::net::RoomClient& Main() { return engine::net::RoomClient::Main(); }
    // Services both clients and steps the game's frame until `done` holds.
    bool Pump(const std::function<bool()>& done, double seconds = 3) {
        double deadline = nettest::Deadline(seconds);
        while (true) {
            Main().Service();
            member.client.Service();
            Frames(1);
            if (done()) return true;
            if (nettest::Now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    bool Connect(engine::net::RoomClient& rc) {
        return rc.Connect("127.0.0.1", server.port, nettest::kAppId, "cn") && Pump([&] { return rc.IsReady(); });
    }
    // The member makes the room and this client joins it.
    bool EnterRoom(const char* name) {
        if (!Connect(member.client) || !Connect(Main()) || !member.client.CreateRoom(name, 3)) return false;
        if (!Pump([&] { return member.client.InRoom(); }) || !Main().JoinRoom(name)) return false;
        if (!Pump([&] { return Main().InRoom(); })) return false;
        NetworkPlayer::m_isMultiPlayer = true;
        return true;
    }

    nettest::ServerProcess server;
    nettest::TestClient member{false};
};
