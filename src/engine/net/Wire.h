#pragma once
// The wire protocol of the room service: every message the client and the server exchange is
// encoded and decoded here and nowhere else. Decoding checks every length and count against
// the bytes that remain and against the limits in NetTypes.h; a message that fails any check,
// or leaves bytes over, is refused as a whole.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/NetTypes.h"

namespace engine::net::wire {

using Bytes = std::vector<uint8_t>;

// ENet channels: control, calls, spawns and properties go reliable and in order on one
// channel; state streams and unreliable calls go unreliable (newest wins) on the other.
constexpr uint8_t kChannelReliable = 0;
constexpr uint8_t kChannelState = 1;
constexpr uint8_t kChannelCount = 2;

enum class Msg : uint8_t {
    // client -> server
    Hello = 1,
    CreateRoom = 2,
    JoinRoom = 3,
    LeaveRoom = 4,
    SetProperties = 5,
    Spawn = 6,
    Despawn = 7,
    Call = 8,
    State = 9,
    RequestIds = 10,
    RemoveMember = 11,
    CallUnreliable = 12,  // a Call that may be lost
    Batch = 13,           // a frame's spawns, destroys and reliable calls, in order
    // server -> client
    Welcome = 64,
    Refused = 65,
    RequestFailed = 66,
    RoomEntered = 67,
    MemberJoined = 68,
    MemberLeft = 69,
    MasterChanged = 70,
    PropertiesChanged = 71,
    Spawned = 72,
    Despawned = 73,
    CallRelay = 74,
    StateRelay = 75,
    IdGrant = 76,
    CallRelayUnreliable = 77,  // a CallRelay that may be lost
    BatchRelay = 78,           // a Batch as relayed: Spawned, Despawned and CallRelay, in order
};

class Writer {
public:
    void U8(uint8_t v) { m_buf.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v);
    void F64(double v);
    void Str(std::string_view s);  // u16 length, then the bytes
    void Blob(std::span<const uint8_t> b);  // u16 length, then the bytes
    void Vec2(Vector2 v) { F32(v.x); F32(v.y); }
    void Vec3(Vector3 v) { F32(v.x); F32(v.y); F32(v.z); }
    void Quat(Quaternion q) { F32(q.x); F32(q.y); F32(q.z); F32(q.w); }
    void Val(const Value& v);      // type tag, then the value
    void Props(const Properties& p);
    void Raw(std::span<const uint8_t> b) { m_buf.insert(m_buf.end(), b.begin(), b.end()); }

    size_t Size() const { return m_buf.size(); }
    const Bytes& Data() const { return m_buf; }
    Bytes Take() { return std::move(m_buf); }
    void Clear() { m_buf.clear(); }  // keeps the buffer for the next message

private:
    Bytes m_buf;
};

// Reads from a byte span. The first failure is remembered and every later read fails too,
// so a decoder can read a whole message and test Ok() once.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : m_data(data) {}

    bool U8(uint8_t& v);
    bool U16(uint16_t& v);
    bool U32(uint32_t& v);
    bool I32(int32_t& v);
    bool F32(float& v);
    bool F64(double& v);
    bool Str(std::string& s, size_t maxLen);
    bool Blob(std::span<const uint8_t>& b, size_t maxLen);  // a view into the message
    bool Vec2(Vector2& v) { return F32(v.x) && F32(v.y); }
    bool Vec3(Vector3& v) { return F32(v.x) && F32(v.y) && F32(v.z); }
    bool Quat(Quaternion& q) { return F32(q.x) && F32(q.y) && F32(q.z) && F32(q.w); }
    bool Val(Value& v, size_t maxString);
    bool Props(Properties& p);

    size_t Remaining() const { return m_data.size() - m_pos; }
    bool AtEnd() const { return m_pos == m_data.size(); }
    bool Ok() const { return m_error.empty(); }
    // Fails unless every byte was read.
    bool End();
    const std::string& Error() const { return m_error; }
    bool Fail(std::string reason);

private:
    bool Need(size_t n);
    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
    std::string m_error;
};

// Encoded size of a property table (for the size limit).
size_t PropsSize(const Properties& p);
// Checks a property table against the key, string and size limits; fills `why` on failure.
bool CheckProps(const Properties& p, std::string* why);
// Checks one call's arguments against the count and string limits.
bool CheckArgs(std::span<const Value> args, std::string* why);

// ---- messages -------------------------------------------------------------------------
//
// Each message declares its fields once, in wire order, in `Fields`; the encoder and the
// decoder both walk that declaration, so the two directions cannot drift apart. A walker
// `f` takes a field by type (integers of their own width, bool as one byte 0 or 1, NetError
// as u16, RequestKind as u8, vectors and quaternions as floats, property tables, argument
// lists, state entries, members) and texts with their limit: f.Text(s, max) for free text,
// f.Name(s, max) for names (no control characters).

struct Hello {
    static constexpr Msg kType = Msg::Hello;
    uint16_t version = limits::kProtocolVersion;
    std::string appId, region;
    template <class M, class F> static void Fields(M& m, F& f) {
        f(m.version);
        f.Text(m.appId, limits::kMaxAppId);
        f.Text(m.region, limits::kMaxRegion);
    }
};
struct Refused {
    static constexpr Msg kType = Msg::Refused;
    NetError code = NetError::None;
    std::string message;
    template <class M, class F> static void Fields(M& m, F& f) {
        f(m.code);
        f.Text(m.message, limits::kMaxRefusalText);
    }
};
struct CreateRoom {
    static constexpr Msg kType = Msg::CreateRoom;
    std::string name;
    uint8_t maxPlayers = 0;
    Properties props;  // the creator's whole table
    template <class M, class F> static void Fields(M& m, F& f) {
        f.Name(m.name, limits::kMaxRoomName);
        f(m.maxPlayers);
        f(m.props);
    }
};
struct JoinRoom {
    static constexpr Msg kType = Msg::JoinRoom;
    std::string name;
    Properties props;  // the joiner's whole table
    template <class M, class F> static void Fields(M& m, F& f) {
        f.Name(m.name, limits::kMaxRoomName);
        f(m.props);
    }
};
struct SetProperties {
    static constexpr Msg kType = Msg::SetProperties;
    Properties changes;
    template <class M, class F> static void Fields(M& m, F& f) { f(m.changes); }
};
struct Spawn {
    static constexpr Msg kType = Msg::Spawn;
    uint32_t id = 0;
    bool roomObject = false;
    std::string templateName;
    Vector3 position;
    Quaternion rotation;
    template <class M, class F> static void Fields(M& m, F& f) {
        f(m.id);
        f(m.roomObject);
        f.Text(m.templateName, limits::kMaxTemplateName);
        f(m.position);
        f(m.rotation);
    }
};
struct Despawn {
    static constexpr Msg kType = Msg::Despawn;
    uint32_t id = 0;
    template <class M, class F> static void Fields(M& m, F& f) { f(m.id); }
};
// The master takes a member out of its room.
struct RemoveMember {
    static constexpr Msg kType = Msg::RemoveMember;
    int32_t actor = 0;
    template <class M, class F> static void Fields(M& m, F& f) { f(m.actor); }
};
struct Call {
    static constexpr Msg kType = Msg::Call;
    uint32_t objectId = 0;
    std::string method;
    std::vector<Value> args;
    template <class M, class F> static void Fields(M& m, F& f) {
        f(m.objectId);
        f.Name(m.method, limits::kMaxMethodName);
        f(m.args);
    }
};
struct StateEntry {
    uint32_t objectId = 0;
    std::span<const uint8_t> payload;  // a view into the message being decoded
};
struct State {
    static constexpr Msg kType = Msg::State;
    std::vector<StateEntry> entries;
    template <class M, class F> static void Fields(M& m, F& f) { f(m.entries); }
};

enum class RequestKind : uint8_t { Create = 1, Join = 2 };
struct RequestFailed {
    static constexpr Msg kType = Msg::RequestFailed;
    RequestKind kind = RequestKind::Join;
    NetError code = NetError::None;
    std::string message;
    template <class M, class F> static void Fields(M& m, F& f) {
        f(m.kind);
        f(m.code);
        f.Text(m.message, limits::kMaxRefusalText);
    }
};
struct MemberInfo {
    int32_t actor = 0;
    Properties props;
    template <class M, class F> static void Fields(M& m, F& f) {
        f(m.actor);
        f(m.props);
    }
};
struct RoomEntered {
    static constexpr Msg kType = Msg::RoomEntered;
    std::string name;
    uint8_t maxPlayers = 0;
    int32_t localActor = 0;
    int32_t masterActor = 0;
    std::vector<MemberInfo> members;  // in join order, the local member included
    uint32_t idFirst = 0, idCount = 0;
    template <class M, class F> static void Fields(M& m, F& f) {
        f.Name(m.name, limits::kMaxRoomName);
        f(m.maxPlayers);
        f(m.localActor);
        f(m.masterActor);
        f(m.members);
        f(m.idFirst);
        f(m.idCount);
    }
};
struct MemberJoined {
    static constexpr Msg kType = Msg::MemberJoined;
    MemberInfo member;
    template <class M, class F> static void Fields(M& m, F& f) { f(m.member); }
};
struct MemberLeft {
    static constexpr Msg kType = Msg::MemberLeft;
    int32_t actor = 0;
    template <class M, class F> static void Fields(M& m, F& f) { f(m.actor); }
};
struct MasterChanged {
    static constexpr Msg kType = Msg::MasterChanged;
    int32_t actor = 0;
    template <class M, class F> static void Fields(M& m, F& f) { f(m.actor); }
};
struct PropertiesChanged {
    static constexpr Msg kType = Msg::PropertiesChanged;
    int32_t actor = 0;
    Properties changes;
    template <class M, class F> static void Fields(M& m, F& f) {
        f(m.actor);
        f(m.changes);
    }
};
struct Spawned {
    static constexpr Msg kType = Msg::Spawned;
    uint32_t id = 0;
    int32_t owner = 0;  // kRoomActor for room objects
    std::string templateName;
    Vector3 position;
    Quaternion rotation;
    template <class M, class F> static void Fields(M& m, F& f) {
        f(m.id);
        f(m.owner);
        f.Text(m.templateName, limits::kMaxTemplateName);
        f(m.position);
        f(m.rotation);
    }
};
struct Despawned {
    static constexpr Msg kType = Msg::Despawned;
    uint32_t id = 0;
    template <class M, class F> static void Fields(M& m, F& f) { f(m.id); }
};
struct CallRelay {
    static constexpr Msg kType = Msg::CallRelay;
    uint32_t objectId = 0;
    int32_t sender = 0;
    std::string method;
    std::vector<Value> args;
    bool unreliable = false;  // sent as CallRelayUnreliable; the fields are the same
    template <class M, class F> static void Fields(M& m, F& f) {
        f(m.objectId);
        f(m.sender);
        f.Name(m.method, limits::kMaxMethodName);
        f(m.args);
    }
};
struct StateRelay {
    static constexpr Msg kType = Msg::StateRelay;
    int32_t sender = 0;
    std::vector<StateEntry> entries;
    template <class M, class F> static void Fields(M& m, F& f) {
        f(m.sender);
        f(m.entries);
    }
};
struct IdGrant {
    static constexpr Msg kType = Msg::IdGrant;
    uint32_t first = 0, count = 0;
    template <class M, class F> static void Fields(M& m, F& f) {
        f(m.first);
        f(m.count);
    }
};

Bytes Encode(const Hello& m);
Bytes Encode(const Refused& m);
Bytes Encode(const CreateRoom& m);
Bytes Encode(const JoinRoom& m);
Bytes EncodeLeaveRoom();
Bytes Encode(const SetProperties& m);
Bytes Encode(const Spawn& m);
Bytes Encode(const Despawn& m);
Bytes Encode(const RemoveMember& m);
Bytes Encode(const Call& m);
// A call as its sender writes it, naming its method and arguments without copies.
struct CallOut {
    static constexpr Msg kType = Msg::Call;
    uint32_t objectId = 0;
    std::string_view method;
    std::span<const Value> args;
    bool unreliable = false;  // sent as CallUnreliable; the fields are the same
    template <class F> static void Fields(const CallOut& m, F& f) {
        f(m.objectId);
        f.Name(m.method, limits::kMaxMethodName);
        f(m.args);
    }
};
// Encoded into a buffer kept per thread, for the frame's many calls and state batches:
// the bytes hold until the thread's next EncodeKept.
std::span<const uint8_t> EncodeKept(const CallOut& m);
std::span<const uint8_t> EncodeKept(const State& m);
std::span<const uint8_t> EncodeKept(const Spawn& m);
std::span<const uint8_t> EncodeKept(const Despawn& m);
Bytes Encode(const State& m);
Bytes EncodeRequestIds();
Bytes EncodeWelcome();
Bytes Encode(const RequestFailed& m);
Bytes Encode(const RoomEntered& m);
Bytes Encode(const MemberJoined& m);
Bytes Encode(const MemberLeft& m);
Bytes Encode(const MasterChanged& m);
Bytes Encode(const PropertiesChanged& m);
Bytes Encode(const Spawned& m);
Bytes Encode(const Despawned& m);
Bytes Encode(const CallRelay& m);
Bytes Encode(const StateRelay& m);
Bytes Encode(const IdGrant& m);

// Each decoder reads the body after the type byte and requires the reader to end with it.
bool Decode(Reader& r, Hello& m);
bool Decode(Reader& r, Refused& m);
bool Decode(Reader& r, CreateRoom& m);
bool Decode(Reader& r, JoinRoom& m);
bool Decode(Reader& r, SetProperties& m);
bool Decode(Reader& r, Spawn& m);
bool Decode(Reader& r, Despawn& m);
bool Decode(Reader& r, RemoveMember& m);
bool Decode(Reader& r, Call& m);
bool Decode(Reader& r, State& m);
bool Decode(Reader& r, RequestFailed& m);
bool Decode(Reader& r, RoomEntered& m);
bool Decode(Reader& r, MemberJoined& m);
bool Decode(Reader& r, MemberLeft& m);
bool Decode(Reader& r, MasterChanged& m);
bool Decode(Reader& r, PropertiesChanged& m);
bool Decode(Reader& r, Spawned& m);
bool Decode(Reader& r, Despawned& m);
bool Decode(Reader& r, CallRelay& m);
bool Decode(Reader& r, StateRelay& m);
bool Decode(Reader& r, IdGrant& m);

// ---- batches ----------------------------------------------------------------------------
//
// A crowded frame makes hundreds of reliable messages; each alone costs the transport a
// command, an acknowledgement and a wake-up of the server. A batch carries them in one:
// the type byte, a u16 count, then each message whole (its own type byte first) after its
// u16 length. Only object traffic is batched (BatchParts says which), so a batch never
// holds another batch, and the parts are read with their own decoders.

// The message types a batch of `batch` (Batch or BatchRelay) may hold.
bool MayBatch(Msg batch, Msg part);

// Collects whole messages into one batch, keeping its buffer from frame to frame.
class BatchOut {
public:
    explicit BatchOut(Msg type) : m_type(type) { Clear(); }
    // False, taking nothing, when the part would make the batch longer than `maxBytes` or
    // hold more than kMaxBatchParts (send what is held, then add it again).
    bool Add(std::span<const uint8_t> part, size_t maxBytes);
    size_t Count() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    // The whole batch; with one part, that part alone (a batch of one says nothing more).
    std::span<const uint8_t> Bytes() const;
    void Clear();

private:
    Msg m_type;
    uint16_t m_count = 0;
    wire::Bytes m_buf;
};

// Reads a batch's body after the type byte: every length within the message, every part of
// a type MayBatch allows, nothing left over. The parts are views into the message.
bool DecodeBatch(Reader& r, Msg batch, std::vector<std::span<const uint8_t>>& parts);

// Reads the type byte of a message; false for an empty message.
bool ReadType(Reader& r, Msg& type);
const char* MsgName(Msg type);

}  // namespace engine::net::wire
