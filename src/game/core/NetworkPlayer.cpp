/*
 * Connects the game with the room client: it publishes the local player's properties, answers who
 * decides for the room, and makes networked objects. The shared flag m_isMultiPlayer chooses
 * between single play and the room's rules. Objects go through RoomInstantiate, which installs the
 * object factory before its first request.
 */
#include "game/core/NetworkPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "game/core/GameHooks.h"

bool NetworkPlayer::m_isMultiPlayer = false;
bool NetworkPlayer::m_isRoomDeath = false;
std::vector<engine::Weak<PlayerCtrl>> NetworkPlayer::m_listPlayerCtrl;
float NetworkPlayer::m_wallFactor = 2;

namespace {
bool g_hooksInstalled = false;  // the room's object factory, once per room client
uint64_t g_unmade = 0;          // network objects the room could not make
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(NetworkPlayer::m_isMultiPlayer, NetworkPlayer::m_isRoomDeath,
                                                 NetworkPlayer::m_listPlayerCtrl, NetworkPlayer::m_wallFactor,
                                                 g_hooksInstalled, g_unmade);
}  // namespace

void NetworkPlayer::SetNetworkState(int state) {
    // A refused property is only logged; the caller gets no result to act on.
    if (!engine::net::RoomClient::Main().SetLocalProperties({{"NetworkState", (int32_t)state}}))
        engine::LogWarning("the room refused the property NetworkState");
}

void NetworkPlayer::SetNetworkBool(const std::string& key, bool val) {
    if (!engine::net::RoomClient::Main().SetLocalProperties({{key, val}}))
        engine::LogWarning("the room refused the property " + key);
}

bool NetworkPlayer::IsMasterOrSingle() {
    // In single play the flag decides alone and the room client is not asked.
    return !m_isMultiPlayer || engine::net::RoomClient::Main().IsMasterClient();
}

void NetworkPlayer::InstallObjectHooks() {
    if (g_hooksInstalled) return;
    // Set before the hook runs, so a nested call from it returns at once instead of installing
    // twice.
    g_hooksInstalled = true;
    GameHooks::Run(GameHooks::Get().roomBodies);
    engine::net::UseTemplatesForNetworkObjects(engine::net::RoomClient::Main());
}

engine::Object* NetworkPlayer::RoomInstantiate(const std::string& name, engine::Vector3 at) {
    InstallObjectHooks();
    auto net = engine::net::RoomClient::Main().Instantiate(name, at, engine::Quaternion::Identity());
    // Two things can fail: the room may give no network object, or that object may have no local
    // one. Both end as null and count as one failure.
    engine::Object* obj = net ? engine::net::LocalObject(*net) : nullptr;
    if (!obj) {
        // The first twenty, then one in a thousand with the count.
        const uint64_t n = ++g_unmade;
        if (n <= 20 || n % 1000 == 0)
            engine::LogError("the room could not make " + name + (n > 20 ? " (" + std::to_string(n) + " so far)" : ""));
    }
    return obj;
}
