#include "engine/net/Wire.h"

#include <cstring>

namespace engine::net::wire {

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool ValidUtf8(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { ++i; continue; }
        size_t len;
        uint32_t cp;
        if ((c & 0xe0) == 0xc0) { len = 2; cp = c & 0x1f; }
        else if ((c & 0xf0) == 0xe0) { len = 3; cp = c & 0x0f; }
        else if ((c & 0xf8) == 0xf0) { len = 4; cp = c & 0x07; }
        else return false;
        if (n - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
        if (cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += len;
    }
    return true;
}

size_t ValueSize(const Value& v) {
    switch (TypeOf(v)) {
        case ValueType::Bool: return 2;
        case ValueType::Int:
        case ValueType::Float: return 5;
        case ValueType::Double: return 9;
        case ValueType::String: return 3 + std::get<std::string>(v).size();
        case ValueType::Vector2: return 9;
        case ValueType::Vector3: return 13;
        case ValueType::Quaternion: return 17;
    }
    return 0;
}

void Start(Msg type, Writer& w) { w.U8(static_cast<uint8_t>(type)); }

void Args(Writer& w, const std::vector<Value>& args) {
    w.U8(static_cast<uint8_t>(args.size()));
    for (const Value& v : args) w.Val(v);
}

bool ReadArgs(Reader& r, std::vector<Value>& args) {
    uint8_t n;
    if (!r.U8(n)) return false;
    if (n > limits::kMaxArgs) return r.Fail("too many arguments");
    if (size_t(n) * 2 > r.Remaining()) return r.Fail("truncated arguments");
    args.clear();
    args.reserve(n);
    for (uint8_t i = 0; i < n; ++i) {
        Value v;
        if (!r.Val(v, limits::kMaxArgString)) return false;
        args.push_back(std::move(v));
    }
    return true;
}

void Entries(Writer& w, const std::vector<StateEntry>& entries) {
    w.U16(static_cast<uint16_t>(entries.size()));
    for (const StateEntry& e : entries) {
        w.U32(e.objectId);
        w.Blob(e.payload);
    }
}

bool ReadEntries(Reader& r, std::vector<StateEntry>& entries) {
    uint16_t n;
    if (!r.U16(n)) return false;
    if (n > limits::kMaxStateEntries) return r.Fail("too many state entries");
    if (size_t(n) * 6 > r.Remaining()) return r.Fail("truncated state entries");
    entries.clear();
    entries.reserve(n);
    for (uint16_t i = 0; i < n; ++i) {
        StateEntry e;
        if (!r.U32(e.objectId) || !r.Blob(e.payload, limits::kMaxStatePayload)) return false;
        entries.push_back(e);
    }
    return true;
}

bool ReadMember(Reader& r, MemberInfo& m) { return r.I32(m.actor) && r.Props(m.props); }

bool ReadName(Reader& r, std::string& name, size_t maxLen) {
    if (!r.Str(name, maxLen)) return false;
    if (!IsValidName(name, maxLen)) return r.Fail("invalid name");
    return true;
}

}  // namespace

// ---- Writer -----------------------------------------------------------------------------

void Writer::U16(uint16_t v) {
    m_buf.push_back(static_cast<uint8_t>(v));
    m_buf.push_back(static_cast<uint8_t>(v >> 8));
}

void Writer::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) m_buf.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Writer::F32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    U32(u);
}

void Writer::F64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) m_buf.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void Writer::Str(std::string_view s) {
    // Callers check limits first; a longer text is cut here rather than mis-framed.
    size_t n = std::min<size_t>(s.size(), 0xffff);
    U16(static_cast<uint16_t>(n));
    m_buf.insert(m_buf.end(), s.begin(), s.begin() + n);
}

void Writer::Blob(std::span<const uint8_t> b) {
    size_t n = std::min<size_t>(b.size(), 0xffff);
    U16(static_cast<uint16_t>(n));
    m_buf.insert(m_buf.end(), b.begin(), b.begin() + n);
}

void Writer::Val(const Value& v) {
    U8(static_cast<uint8_t>(TypeOf(v)));
    std::visit(
        [this](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) U8(x ? 1 : 0);
            else if constexpr (std::is_same_v<T, int32_t>) I32(x);
            else if constexpr (std::is_same_v<T, float>) F32(x);
            else if constexpr (std::is_same_v<T, double>) F64(x);
            else if constexpr (std::is_same_v<T, std::string>) Str(x);
            else if constexpr (std::is_same_v<T, Vector2>) Vec2(x);
            else if constexpr (std::is_same_v<T, Vector3>) Vec3(x);
            else Quat(x);
        },
        v);
}

void Writer::Props(const Properties& p) {
    U8(static_cast<uint8_t>(p.size()));
    for (const auto& [k, v] : p) {
        Str(k);
        Val(v);
    }
}

// ---- Reader -----------------------------------------------------------------------------

bool Reader::Fail(std::string reason) {
    if (m_error.empty()) m_error = std::move(reason);
    return false;
}

bool Reader::Need(size_t n) {
    if (!Ok()) return false;
    if (Remaining() < n) return Fail("truncated");
    return true;
}

bool Reader::U8(uint8_t& v) {
    if (!Need(1)) return false;
    v = m_data[m_pos++];
    return true;
}

bool Reader::U16(uint16_t& v) {
    if (!Need(2)) return false;
    v = static_cast<uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return true;
}

bool Reader::U32(uint32_t& v) {
    if (!Need(4)) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(m_data[m_pos + i]) << (8 * i);
    m_pos += 4;
    return true;
}

bool Reader::I32(int32_t& v) {
    uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
}

bool Reader::F32(float& v) {
    uint32_t u;
    if (!U32(u)) return false;
    std::memcpy(&v, &u, 4);
    return true;
}

bool Reader::F64(double& v) {
    if (!Need(8)) return false;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= uint64_t(m_data[m_pos + i]) << (8 * i);
    m_pos += 8;
    std::memcpy(&v, &u, 8);
    return true;
}

bool Reader::Str(std::string& s, size_t maxLen) {
    uint16_t n;
    if (!U16(n)) return false;
    if (n > maxLen) return Fail("text longer than " + std::to_string(maxLen) + " bytes");
    if (!Need(n)) return false;
    s.assign(reinterpret_cast<const char*>(m_data.data() + m_pos), n);
    m_pos += n;
    if (!ValidUtf8(s)) return Fail("text is not UTF-8");
    return true;
}

bool Reader::Blob(std::span<const uint8_t>& b, size_t maxLen) {
    uint16_t n;
    if (!U16(n)) return false;
    if (n > maxLen) return Fail("block longer than " + std::to_string(maxLen) + " bytes");
    if (!Need(n)) return false;
    b = m_data.subspan(m_pos, n);
    m_pos += n;
    return true;
}

bool Reader::Val(Value& v, size_t maxString) {
    uint8_t t;
    if (!U8(t)) return false;
    switch (static_cast<ValueType>(t)) {
        case ValueType::Bool: {
            uint8_t b;
            if (!U8(b)) return false;
            if (b > 1) return Fail("bad bool");
            v = b == 1;
            return true;
        }
        case ValueType::Int: { int32_t x; if (!I32(x)) return false; v = x; return true; }
        case ValueType::Float: { float x; if (!F32(x)) return false; v = x; return true; }
        case ValueType::Double: { double x; if (!F64(x)) return false; v = x; return true; }
        case ValueType::String: { std::string s; if (!Str(s, maxString)) return false; v = std::move(s); return true; }
        case ValueType::Vector2: { Vector2 x; if (!Vec2(x)) return false; v = x; return true; }
        case ValueType::Vector3: { Vector3 x; if (!Vec3(x)) return false; v = x; return true; }
        case ValueType::Quaternion: { Quaternion x; if (!Quat(x)) return false; v = x; return true; }
    }
    return Fail("unknown value type " + std::to_string(t));
}

bool Reader::Props(Properties& p) {
    size_t start = m_pos;
    uint8_t n;
    if (!U8(n)) return false;
    if (n > limits::kMaxPropertyKeys) return Fail("too many properties");
    p.clear();
    for (uint8_t i = 0; i < n; ++i) {
        std::string key;
        Value v;
        if (!Str(key, limits::kMaxPropertyKey) || !Val(v, limits::kMaxPropertyString)) return false;
        if (key.empty()) return Fail("empty property key");
        if (!p.emplace(std::move(key), std::move(v)).second) return Fail("repeated property key");
    }
    if (m_pos - start > limits::kMaxPropertyBytes) return Fail("property table too large");
    return true;
}

bool Reader::End() {
    if (!Ok()) return false;
    if (!AtEnd()) return Fail("bytes left over");
    return true;
}

size_t PropsSize(const Properties& p) {
    size_t n = 1;
    for (const auto& [k, v] : p) n += 2 + k.size() + ValueSize(v);
    return n;
}

bool CheckProps(const Properties& p, std::string* why) {
    auto fail = [&](std::string s) {
        if (why) *why = std::move(s);
        return false;
    };
    if (p.size() > limits::kMaxPropertyKeys) return fail("more than " + std::to_string(limits::kMaxPropertyKeys) + " properties");
    for (const auto& [k, v] : p) {
        if (k.empty() || k.size() > limits::kMaxPropertyKey || !ValidUtf8(k)) return fail("bad property key \"" + k.substr(0, 80) + "\"");
        if (auto* s = std::get_if<std::string>(&v); s && (s->size() > limits::kMaxPropertyString || !ValidUtf8(*s)))
            return fail("property \"" + k + "\" holds a text too long or not UTF-8");
    }
    if (PropsSize(p) > limits::kMaxPropertyBytes) return fail("property table larger than " + std::to_string(limits::kMaxPropertyBytes) + " bytes");
    return true;
}

bool CheckArgs(const std::vector<Value>& args, std::string* why) {
    if (args.size() > limits::kMaxArgs) {
        if (why) *why = "more than " + std::to_string(limits::kMaxArgs) + " arguments";
        return false;
    }
    for (const Value& v : args)
        if (auto* s = std::get_if<std::string>(&v); s && (s->size() > limits::kMaxArgString || !ValidUtf8(*s))) {
            if (why) *why = "a text argument is too long or not UTF-8";
            return false;
        }
    return true;
}

// ---- messages ---------------------------------------------------------------------------

bool ReadType(Reader& r, Msg& type) {
    uint8_t t;
    if (!r.U8(t)) return false;
    type = static_cast<Msg>(t);
    return true;
}

const char* MsgName(Msg type) {
    switch (type) {
        case Msg::Hello: return "Hello";
        case Msg::CreateRoom: return "CreateRoom";
        case Msg::JoinRoom: return "JoinRoom";
        case Msg::LeaveRoom: return "LeaveRoom";
        case Msg::SetProperties: return "SetProperties";
        case Msg::Spawn: return "Spawn";
        case Msg::Despawn: return "Despawn";
        case Msg::Call: return "Call";
        case Msg::State: return "State";
        case Msg::RequestIds: return "RequestIds";
        case Msg::Welcome: return "Welcome";
        case Msg::Refused: return "Refused";
        case Msg::RequestFailed: return "RequestFailed";
        case Msg::RoomEntered: return "RoomEntered";
        case Msg::MemberJoined: return "MemberJoined";
        case Msg::MemberLeft: return "MemberLeft";
        case Msg::MasterChanged: return "MasterChanged";
        case Msg::PropertiesChanged: return "PropertiesChanged";
        case Msg::Spawned: return "Spawned";
        case Msg::Despawned: return "Despawned";
        case Msg::CallRelay: return "CallRelay";
        case Msg::StateRelay: return "StateRelay";
        case Msg::IdGrant: return "IdGrant";
    }
    return "unknown";
}

#define ZARN_BEGIN(type) \
    Writer w;            \
    Start(Msg::type, w)

Bytes Encode(const Hello& m) {
    ZARN_BEGIN(Hello);
    w.U16(m.version);
    w.Str(m.appId);
    w.Str(m.region);
    return w.Take();
}
bool Decode(Reader& r, Hello& m) {
    r.U16(m.version);
    r.Str(m.appId, limits::kMaxAppId);
    r.Str(m.region, limits::kMaxRegion);
    return r.End();
}

Bytes Encode(const Refused& m) {
    ZARN_BEGIN(Refused);
    w.U16(static_cast<uint16_t>(m.code));
    w.Str(m.message);
    return w.Take();
}
bool Decode(Reader& r, Refused& m) {
    uint16_t c = 0;
    r.U16(c);
    m.code = static_cast<NetError>(c);
    r.Str(m.message, 512);
    return r.End();
}

Bytes Encode(const CreateRoom& m) {
    ZARN_BEGIN(CreateRoom);
    w.Str(m.name);
    w.U8(m.maxPlayers);
    w.Props(m.props);
    return w.Take();
}
bool Decode(Reader& r, CreateRoom& m) {
    ReadName(r, m.name, limits::kMaxRoomName);
    r.U8(m.maxPlayers);
    r.Props(m.props);
    return r.End();
}

Bytes Encode(const JoinRoom& m) {
    ZARN_BEGIN(JoinRoom);
    w.Str(m.name);
    w.Props(m.props);
    return w.Take();
}
bool Decode(Reader& r, JoinRoom& m) {
    ReadName(r, m.name, limits::kMaxRoomName);
    r.Props(m.props);
    return r.End();
}

Bytes EncodeLeaveRoom() {
    ZARN_BEGIN(LeaveRoom);
    return w.Take();
}

Bytes Encode(const SetProperties& m) {
    ZARN_BEGIN(SetProperties);
    w.Props(m.changes);
    return w.Take();
}
bool Decode(Reader& r, SetProperties& m) {
    r.Props(m.changes);
    return r.End();
}

Bytes Encode(const Spawn& m) {
    ZARN_BEGIN(Spawn);
    w.U32(m.id);
    w.U8(m.roomObject ? 1 : 0);
    w.Str(m.templateName);
    w.Vec3(m.position);
    w.Quat(m.rotation);
    return w.Take();
}
bool Decode(Reader& r, Spawn& m) {
    uint8_t room = 0;
    r.U32(m.id);
    if (r.U8(room) && room > 1) r.Fail("bad flag");
    m.roomObject = room == 1;
    r.Str(m.templateName, limits::kMaxTemplateName);
    r.Vec3(m.position);
    r.Quat(m.rotation);
    return r.End();
}

Bytes Encode(const Despawn& m) {
    ZARN_BEGIN(Despawn);
    w.U32(m.id);
    return w.Take();
}
bool Decode(Reader& r, Despawn& m) {
    r.U32(m.id);
    return r.End();
}

Bytes Encode(const Call& m) {
    ZARN_BEGIN(Call);
    w.U32(m.objectId);
    w.Str(m.method);
    Args(w, m.args);
    return w.Take();
}
bool Decode(Reader& r, Call& m) {
    r.U32(m.objectId);
    ReadName(r, m.method, limits::kMaxMethodName);
    ReadArgs(r, m.args);
    return r.End();
}

Bytes Encode(const State& m) {
    ZARN_BEGIN(State);
    Entries(w, m.entries);
    return w.Take();
}
bool Decode(Reader& r, State& m) {
    ReadEntries(r, m.entries);
    return r.End();
}

Bytes EncodeRequestIds() {
    ZARN_BEGIN(RequestIds);
    return w.Take();
}

Bytes EncodeWelcome() {
    ZARN_BEGIN(Welcome);
    w.U16(limits::kProtocolVersion);
    return w.Take();
}

Bytes Encode(const RequestFailed& m) {
    ZARN_BEGIN(RequestFailed);
    w.U8(static_cast<uint8_t>(m.kind));
    w.U16(static_cast<uint16_t>(m.code));
    w.Str(m.message);
    return w.Take();
}
bool Decode(Reader& r, RequestFailed& m) {
    uint8_t k = 0;
    uint16_t c = 0;
    if (r.U8(k) && k != 1 && k != 2) r.Fail("bad request kind");
    m.kind = static_cast<RequestKind>(k);
    r.U16(c);
    m.code = static_cast<NetError>(c);
    r.Str(m.message, 512);
    return r.End();
}

Bytes Encode(const RoomEntered& m) {
    ZARN_BEGIN(RoomEntered);
    w.Str(m.name);
    w.U8(m.maxPlayers);
    w.I32(m.localActor);
    w.I32(m.masterActor);
    w.U8(static_cast<uint8_t>(m.members.size()));
    for (const MemberInfo& mi : m.members) {
        w.I32(mi.actor);
        w.Props(mi.props);
    }
    w.U32(m.idFirst);
    w.U32(m.idCount);
    return w.Take();
}
bool Decode(Reader& r, RoomEntered& m) {
    ReadName(r, m.name, limits::kMaxRoomName);
    r.U8(m.maxPlayers);
    r.I32(m.localActor);
    r.I32(m.masterActor);
    uint8_t n = 0;
    if (r.U8(n) && n > limits::kMaxPlayersPerRoom) r.Fail("too many members");
    m.members.clear();
    for (uint8_t i = 0; i < n && r.Ok(); ++i) {
        MemberInfo mi;
        if (ReadMember(r, mi)) m.members.push_back(std::move(mi));
    }
    r.U32(m.idFirst);
    r.U32(m.idCount);
    return r.End();
}

Bytes Encode(const MemberJoined& m) {
    ZARN_BEGIN(MemberJoined);
    w.I32(m.member.actor);
    w.Props(m.member.props);
    return w.Take();
}
bool Decode(Reader& r, MemberJoined& m) {
    ReadMember(r, m.member);
    return r.End();
}

Bytes Encode(const MemberLeft& m) {
    ZARN_BEGIN(MemberLeft);
    w.I32(m.actor);
    return w.Take();
}
bool Decode(Reader& r, MemberLeft& m) {
    r.I32(m.actor);
    return r.End();
}

Bytes Encode(const MasterChanged& m) {
    ZARN_BEGIN(MasterChanged);
    w.I32(m.actor);
    return w.Take();
}
bool Decode(Reader& r, MasterChanged& m) {
    r.I32(m.actor);
    return r.End();
}

Bytes Encode(const PropertiesChanged& m) {
    ZARN_BEGIN(PropertiesChanged);
    w.I32(m.actor);
    w.Props(m.changes);
    return w.Take();
}
bool Decode(Reader& r, PropertiesChanged& m) {
    r.I32(m.actor);
    r.Props(m.changes);
    return r.End();
}

Bytes Encode(const Spawned& m) {
    ZARN_BEGIN(Spawned);
    w.U32(m.id);
    w.I32(m.owner);
    w.Str(m.templateName);
    w.Vec3(m.position);
    w.Quat(m.rotation);
    return w.Take();
}
bool Decode(Reader& r, Spawned& m) {
    r.U32(m.id);
    r.I32(m.owner);
    r.Str(m.templateName, limits::kMaxTemplateName);
    r.Vec3(m.position);
    r.Quat(m.rotation);
    return r.End();
}

Bytes Encode(const Despawned& m) {
    ZARN_BEGIN(Despawned);
    w.U32(m.id);
    return w.Take();
}
bool Decode(Reader& r, Despawned& m) {
    r.U32(m.id);
    return r.End();
}

Bytes Encode(const CallRelay& m) {
    ZARN_BEGIN(CallRelay);
    w.U32(m.objectId);
    w.I32(m.sender);
    w.Str(m.method);
    Args(w, m.args);
    return w.Take();
}
bool Decode(Reader& r, CallRelay& m) {
    r.U32(m.objectId);
    r.I32(m.sender);
    ReadName(r, m.method, limits::kMaxMethodName);
    ReadArgs(r, m.args);
    return r.End();
}

Bytes Encode(const StateRelay& m) {
    ZARN_BEGIN(StateRelay);
    w.I32(m.sender);
    Entries(w, m.entries);
    return w.Take();
}
bool Decode(Reader& r, StateRelay& m) {
    r.I32(m.sender);
    ReadEntries(r, m.entries);
    return r.End();
}

Bytes Encode(const IdGrant& m) {
    ZARN_BEGIN(IdGrant);
    w.U32(m.first);
    w.U32(m.count);
    return w.Take();
}
bool Decode(Reader& r, IdGrant& m) {
    r.U32(m.first);
    r.U32(m.count);
    return r.End();
}

#undef ZARN_BEGIN

}  // namespace engine::net::wire
