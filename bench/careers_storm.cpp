// The message load of a storm in a co-op room: a Warrior's sword storm (and a Poisoner's
// poison storm) among 50 monsters in reach. This game is the room's host and owns the
// monsters; a second member's client, the room server and the game's frames run in this one
// process at 60 Hz. Each storm frame sends one remote call per monster in reach, as the
// storms are written, and the server relays each to the other member.
//
// Reported: calls the storm sends per frame and per second, what the server receives and
// relays per second (calls to every copy go to the host), and the datagrams it takes in.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/app/Media.h"
#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/EnetInit.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Scene.h"
#include "engine/resources/Templates.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/DeveloperGame.h"
#include "game/player/Player.h"

using engine::Vector3;
using namespace engine::net;

namespace {
constexpr int kMonsters = 50;
constexpr int kFrames = 600;  // ten seconds at 60 Hz
constexpr double kFrame = 1.0 / 60;
constexpr const char* kApp = "bench-storm";

struct Room {
    RoomServer server;
    RoomClient host;  // the other member (it only receives)
    void Step() {
        server.Poll(0);
        host.Service();
        RoomClient::Main().Service();
        server.Poll(0);
        engine::App::Frame(kFrame);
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
};

void Measure(Room& room, PlayerCtrl* hero, const char* what, float& stormTime) {
    const ServerStats before = room.server.Stats();
    const uint64_t datagrams = room.server.DatagramsIn();
    stormTime = 1e6f;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) room.Step();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    stormTime = 0;
    room.Until([] { return false; }, 30);  // the last calls arrive
    const ServerStats& after = room.server.Stats();
    const double seconds = kFrames * kFrame;
    const double received = (double)(after.received - before.received);
    std::printf("%s among %d monsters in reach, %d frames (%.0f s of play, %.1f s wall):\n", what, kMonsters, kFrames,
                seconds, wall);
    std::printf("  server received  %8.0f messages/s (%.1f a frame)\n", received / seconds, received / kFrames);
    std::printf("  server relayed   %8.0f messages/s\n", (double)(after.relayed - before.relayed) / seconds);
    std::printf("  server datagrams %8.0f in/s\n", (double)(room.server.DatagramsIn() - datagrams) / seconds);
    std::printf("  (one call per monster in reach per frame would be %d a second)\n", kMonsters * 60);
    (void)hero;
}
}  // namespace

int main() {
    engine::SetStderrLevel(engine::LogLevel::Error);  // the receiving member binds no calls: it drops them
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = "/tmp/zarn-bench-storm";
    engine::App::Init(o);
    engine::Window::Init();
    engine::InstallMedia();
    engine::InstallWorldSystems();
    GlobalCtrl::ReadTables([](const std::string& name) { return engine::Resources::LoadText("Json/" + name); });
    GlobalCtrl::InitAllDictionaryThread();
    developer::NewGame(PlayerCareer::Warrior, GameDifficulty::Normal, false, "bench", 0);
    engine::SceneManager::LoadScene("GP1003");
    engine::App::Frame(kFrame);
    engine::Object::DontDestroyOnLoad(engine::Templates::Instantiate("CameraFocus"));

    Room room;
    ServerConfig cfg;
    cfg.appId = kApp;
    cfg.bindAddress = "127.0.0.1";
    std::string error;
    bool started = false;
    for (int attempt = 0; attempt < 20 && !started; ++attempt) {
        cfg.port = (uint16_t)(30000 + (getpid() * 7 + attempt * 131) % 20000);
        started = room.server.Start(cfg, &error);
    }
    if (!started) {
        std::fprintf(stderr, "no room server: %s\n", error.c_str());
        return 1;
    }
    NetworkPlayer::InstallObjectHooks();
    RoomClient& me = RoomClient::Main();
    room.host.Connect("127.0.0.1", cfg.port, kApp, "cn");
    me.Connect("127.0.0.1", cfg.port, kApp, "cn");
    if (!room.Until([&] { return room.host.IsReady() && me.IsReady(); })) return 1;
    me.CreateRoom("storm", 3);
    if (!room.Until([&] { return me.InRoom(); })) return 1;
    room.host.JoinRoom("storm");
    if (!room.Until([&] { return room.host.InRoom(); })) return 1;
    NetworkPlayer::m_isMultiPlayer = true;

    PlayerCtrl* hero = PlayerCtrl::GetOne(PlayerCareer::Warrior);
    Player::m_playerCtrl.Reset(hero);
    Vector3 at{0, 0, -40};
    hero->SetPosition(at, true);
    // The host's monsters stand in a ring inside the storm's five units, held in place.
    for (int i = 0; i < kMonsters; ++i) {
        CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne("MON1002", false, nullptr);
        if (!m) return 1;
        float a = 6.2832f * i / kMonsters, r = 1.5f + (i % 3);
        m->SetPosition(at + Vector3{std::cos(a) * r, 0, std::sin(a) * r});
        m->SetEnabled(false);
        m->m_hp = m->m_hpLimit = 1e9;
        GlobalCtrl::m_listMonsterCtrl.push_back(m);
    }
    room.Until([] { return false; }, 60);  // idle traffic settles

    const ServerStats idle0 = room.server.Stats();
    room.Until([] { return false; }, 120);
    std::printf("no storm: server received %.0f messages/s\n",
                (double)(room.server.Stats().received - idle0.received) / (120 * kFrame));

    SkillState& s = Player::m_skillState;
    s.m_swordStormDamage = 0.001f;  // nobody dies: the load stays the same the whole run
    Measure(room, hero, "sword storm (ReduceHPRPC)", s.m_swordStormTime);
    hero->Recycle();
    Player::Init(PlayerCareer::Poisoner);
    PlayerCtrl* poisoner = PlayerCtrl::GetOne(PlayerCareer::Poisoner);
    Player::m_playerCtrl.Reset(poisoner);
    poisoner->SetPosition(at, true);
    room.Until([] { return false; }, 10);
    s.m_poisonStormDamage = 0.001f;
    Measure(room, poisoner, "poison storm (SufferPoisonDamage)", s.m_poisonStormTime);
    me.Disconnect();
    room.host.Disconnect();
    return 0;
}
