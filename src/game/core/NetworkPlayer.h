#pragma once
// The multiplayer flag, the room's hero list and, per hero, the combat values that co-op
// copies of the hero need (sent in the hero's state stream).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/Enums.h"

class PlayerCtrl;

class NetworkPlayer {
public:
    // Play happens in a co-op room; set only by place loading.
    static bool m_isMultiPlayer;
    // A death in a room is taking the hero home: from the fatal blow until the home place is
    // live (its load takes m_isMultiPlayer down at once), no later blow, such as the same
    // frame's second hit, may start the single-player death.
    static bool m_isRoomDeath;
    // Every hero of the room, own and remote. Remote heroes are network copies that can go
    // away at any time, so the list holds handles; a gone hero reads as empty.
    static std::vector<engine::Weak<PlayerCtrl>> m_listPlayerCtrl;
    // Attack multiplier of a magic bullet for each of the first three magic walls it touches.
    static float m_wallFactor;

    BattleAttribute m_battleAttribute = BattleAttribute::Physic;
    bool m_isRebound = false;         // the worn armour carries thorns
    float m_defenceVal = 0;
    // The owner's figure for what one hit of its units could deal (roomsenders::OwnHitBase):
    // the other members bound this hero's damage calls by it.
    float m_attackVal = 0;
    bool m_hasEmperorEngine = false;  // the hero's player holds the title "GT1004"
    float m_invisibleTime = 0;

    // The local player holds "GT1004", or any hero of the room does.
    static bool HasEmperorEngine();
    // Publishes the local player's "NetworkState" (0-3) to the room.
    static void SetNetworkState(int state);
    static void SetNetworkBool(const std::string& key, bool val);
    // Single-player play, or this client is the room's master client (the service decides
    // who that is; no member's own claim counts).
    static bool IsMasterOrSingle();
    // Network objects of the room are made from the game's templates (once per run; the
    // objects' network behaviours bind their calls and streams as they are made).
    static void InstallObjectHooks();
    // Makes one of the room's network objects, as this member's own, from its template name;
    // null when the room cannot (out of ids, or gone), said in the log now and then: a room
    // out of ids would otherwise write a line for every shot.
    static engine::Object* RoomInstantiate(const std::string& name, engine::Vector3 at = {});
    template <class T>
    static T* RoomInstantiate(const std::string& name, engine::Vector3 at = {}) {
        engine::Object* obj = RoomInstantiate(name, at);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
};
