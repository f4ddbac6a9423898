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

#include "BenchRoom.h"
#include "HeadlessGame.h"
#include "engine/core/Object.h"
#include "engine/resources/Scene.h"
#include "engine/resources/Templates.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"

using engine::Vector3;
using namespace engine::net;
using Room = bench::BenchRoom;

namespace {
constexpr int kMonsters = 50;
constexpr int kFrames = 600;  // ten seconds at 60 Hz
constexpr double kFrame = Room::kFrame;
constexpr const char* kApp = "bench-storm";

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
    // The receiving member binds no calls: it drops them, which is not worth a line each.
    if (!bench::StartHeadlessGame("/tmp/zarn-bench-storm")) return 1;
    engine::SceneManager::LoadScene("GP1003");
    engine::App::Frame(kFrame);
    engine::Object::DontDestroyOnLoad(engine::Templates::Instantiate("CameraFocus"));

    Room room;
    if (!room.Open(kApp, "storm")) return 1;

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
    room.Close();
    return 0;
}
