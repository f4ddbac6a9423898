#pragma once
// A co-op room for monster tests, against a real zarn-server: the game's own client hosts
// (and runs the monsters), a member's client in this process holds the copies. Each case
// meets a fresh game client (the test main resets the statics).
#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/NetTestUtil.h"
#include "engine/net/NetView.h"
#include "game/core/NetworkPlayer.h"
#include "game/monsters/CommonMonsterCtrl.h"

namespace monsters {

template <class Base>
class MonsterRoom : public Base {
protected:
    // Connects both clients, the game's one creating `room` and the member joining it.
    void OpenRoom(const char* room) {
        ASSERT_TRUE(server.Running()) << "zarn-server did not start";
        // The game's object factory, on both clients: each monster copy binds itself.
        NetworkPlayer::InstallObjectHooks();
        engine::net::UseTemplatesForNetworkObjects(member.client);
        host().SetTimeoutMs(2000);
        ASSERT_TRUE(host().Connect("127.0.0.1", server.port, nettest::kAppId, "cn"));
        ASSERT_TRUE(Pump([&] { return host().IsReady(); }));
        ASSERT_TRUE(nettest::ConnectAndWait(member, server.port));
        ASSERT_TRUE(host().CreateRoom(room, 3));
        ASSERT_TRUE(Pump([&] { return host().InRoom(); }));
        ASSERT_TRUE(member.client.JoinRoom(room));
        ASSERT_TRUE(Pump([&] { return member.client.InRoom() && host().Members().size() == 2; }));
        NetworkPlayer::m_isMultiPlayer = true;
    }
    void CloseRoom() {
        NetworkPlayer::m_isMultiPlayer = false;
        NetworkPlayer::m_listPlayerCtrl.clear();
        host().LeaveRoom();
        host().Disconnect();
        host().Service();
    }
    void TearDown() override {
        CloseRoom();
        Base::TearDown();
    }
    // Two room heroes far out of every monster's reach, even once damage has raised the
    // monsters' aggro distance.
    void HeroesAwayFrom(engine::Vector3 at) {
        NetworkPlayer::m_listPlayerCtrl = {this->Hero(at + engine::Vector3{0, 0, 300}),
                                           this->Hero(at + engine::Vector3{2, 0, 300})};
    }
    static engine::net::RoomClient& host() { return engine::net::RoomClient::Main(); }

    // Frames of the game (which service the host's client) and the member's client, until
    // `done` holds or `seconds` of real time pass.
    bool Pump(const std::function<bool()>& done, double seconds = 3) {
        double deadline = nettest::Deadline(seconds);
        while (true) {
            this->Frames(1);
            member.client.Service();
            if (done()) return true;
            if (nettest::Now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::shared_ptr<engine::net::NetObject> Net() const {
        return monster->object()->template GetComponent<engine::net::NetView>()->net();
    }
    // The member's copy of the host's monster.
    CommonMonsterCtrl* Copy() const {
        auto n = member.client.Find(Net()->Id());
        engine::Object* o = n ? engine::net::LocalObject(*n) : nullptr;
        return o ? o->GetComponent<CommonMonsterCtrl>() : nullptr;
    }
    // A call from the member's client, as that member's heroes and skills send them.
    template <class... Args>
    void FromMember(const char* method, const Args&... args) {
        member.client.Call(*member.client.Find(Net()->Id()), method, engine::net::Target::All, args...);
    }

    nettest::ServerProcess server;
    nettest::TestClient member{false};
    CommonMonsterCtrl* monster = nullptr;  // the host's
};

}  // namespace monsters
