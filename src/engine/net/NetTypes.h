#pragma once
// Values, property tables, failure codes and size limits shared by the room client and the
// room server.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/Math.h"

namespace engine::net {

// The typed values that travel in properties, remote-call arguments and state streams.
// The numbering is part of the wire format.
enum class ValueType : uint8_t {
    Bool = 1,
    Int = 2,
    Float = 3,
    Double = 4,
    String = 5,
    Vector2 = 6,
    Vector3 = 7,
    Quaternion = 8,
};

// Alternative order follows ValueType (index + 1 == type).
using Value = std::variant<bool, int32_t, float, double, std::string, engine::Vector2, engine::Vector3,
                           engine::Quaternion>;

inline ValueType TypeOf(const Value& v) { return static_cast<ValueType>(v.index() + 1); }
const char* TypeName(ValueType t);

// A member's custom properties. Sorted by key, so every copy walks them the same way.
using Properties = std::map<std::string, Value, std::less<>>;

// Reads a typed entry; empty when the key is missing or holds another type.
template <class T>
std::optional<T> GetProperty(const Properties& props, std::string_view key) {
    auto it = props.find(key);
    if (it == props.end()) return std::nullopt;
    if constexpr (std::is_enum_v<T>) {
        if (auto* p = std::get_if<int32_t>(&it->second)) return static_cast<T>(*p);
        return std::nullopt;
    } else {
        if (auto* p = std::get_if<T>(&it->second)) return *p;
        return std::nullopt;
    }
}

// Why a request failed or a connection ended. The numbers are part of the wire format and
// are what the lobby shows next to the message.
enum class NetError : uint16_t {
    None = 0,
    RoomFull = 1,          // the room already holds its player limit
    NoSuchRoom = 2,        // no room of that name in this region
    RoomNameTaken = 3,     // creating a room whose name is in use
    WrongAppId = 4,        // the server serves another application
    ServerGone = 5,        // the connection to the server was lost
    CannotConnect = 6,     // the server did not answer the connection attempt
    NotReady = 7,          // a request made while not connected, or while already in a room
    InvalidRequest = 8,    // a name or table outside the limits, or a malformed request
    ProtocolMismatch = 9,  // client and server speak different protocol versions
    ServerFull = 10,       // the server has no room for another room or client
    ClientDisconnect = 11, // the local side ended the connection
    RemovedByMaster = 12,  // the room's master took this member out of the room
};

// A short English description of a code ("room is full").
const char* ErrorText(NetError code);

// Who receives a remote call besides the object's copies on the sender: All runs it at once on
// the sender as well, Others only on the other members.
enum class Target : uint8_t { All = 0, Others = 1 };

// How a remote call travels. Reliable calls arrive once and in order with spawns, destroys and
// the other reliable calls; an unreliable one (a look that harms nothing when lost, like a
// damage number) may be lost, and one older than a message already read on its lane is
// dropped, so it never holds up the reliable traffic behind a lost datagram.
enum class Delivery : uint8_t { Reliable = 0, Unreliable = 1 };

// Actor number 0 owns room objects (they follow the master client).
constexpr int kRoomActor = 0;

// Size limits checked on both sides of the wire.
namespace limits {
constexpr uint16_t kProtocolVersion = 2;
constexpr size_t kMaxAppId = 64;
constexpr size_t kMaxRegion = 16;
constexpr size_t kMaxRefusalText = 512;    // the reason of a refused connection or request
constexpr size_t kMaxRoomName = 64;         // bytes of UTF-8
constexpr int kMaxPlayersPerRoom = 16;
constexpr size_t kMaxTemplateName = 128;
constexpr size_t kMaxMethodName = 64;
constexpr size_t kMaxArgs = 16;
constexpr size_t kMaxArgString = 1024;
constexpr size_t kMaxPropertyKeys = 32;
constexpr size_t kMaxPropertyKey = 64;
constexpr size_t kMaxPropertyString = 256;
constexpr size_t kMaxPropertyBytes = 4096;  // one member's whole table, encoded
constexpr size_t kMaxStatePayload = 1024;   // one object's state in one tick
constexpr size_t kMaxStateEntries = 256;    // objects in one state batch
constexpr size_t kMaxClientMessage = 16 * 1024;
constexpr size_t kMaxServerMessage = 256 * 1024;
constexpr size_t kMaxBatchParts = 4096;    // messages in one batch
constexpr size_t kMaxObjectsPerRoom = 4096;
// Objects one member may hold at once (room objects count as the room's own holder). The
// host holds the most: every monster of a place (some 40, with the sons they call), their
// warning decals and bomb rings and volleys, besides its hero, pet, summons, shots and skill
// objects (damage numbers are calls, not objects). The cap leaves room above that, and keeps
// a hostile member to a quarter of the room.
constexpr size_t kMaxObjectsPerMember = 1024;
constexpr size_t kMaxRooms = 1024;
constexpr uint32_t kIdBlock = 1024;         // network object ids granted at a time
// A member asks for its next block while it still has this many ids, so the answer has most
// of a block's spawns to arrive in; the server grants it once the newest block is spent as far
// (kIdBlock - kIdLowWater ids), so no member can drain the room's ids ahead of its use.
constexpr uint32_t kIdLowWater = kIdBlock * 3 / 4;
}  // namespace limits

// True for a room or method name: 1..max bytes, no control characters.
bool IsValidName(std::string_view name, size_t maxLen);

}  // namespace engine::net
