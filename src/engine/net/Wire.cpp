/*
 * Turns messages into bytes and back. Every message starts with a type byte; numbers go low byte
 * first, and texts and blocks carry a 16-bit length. A message's Fields function lists its fields
 * once, and either Encoder or Decoder walks that list, which keeps both directions in the same
 * order. Receivers call ReadType first and then the matching Decode or DecodeBatch, which expect
 * the type byte to be consumed already. Reading checks every count and length, while writing
 * mostly trusts its caller, so CheckProps and CheckArgs belong before encoding.
 */
#include "engine/net/Wire.h"

#include <cstring>

namespace engine::net::wire {

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool ValidUtf8(std::string_view s) {
    // `i` always stands on the first byte of a character. For example E2 82 AC starts with 2,
    // becomes 0x82 after the second byte and 0x20AC after the third.
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { ++i; continue; }
        size_t len;
        uint32_t cp;
        // The lead byte's high bits give the sequence length and its low bits the top of the code
        // point. A stray continuation byte (10xxxxxx) matches none of the patterns and is refused.
        if ((c & 0xe0) == 0xc0) { len = 2; cp = c & 0x1f; }
        else if ((c & 0xf0) == 0xe0) { len = 3; cp = c & 0x0f; }
        else if ((c & 0xf8) == 0xf0) { len = 4; cp = c & 0x07; }
        else return false;
        // `i` is below `n` here, so the subtraction cannot wrap, and the loop below stays inside
        // the text.
        if (n - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // A code point that would fit a shorter form is overlong: C0 AF decodes to 0x2F, which is
        // below 0x80 and has to be sent as one byte.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
        if (cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += len;
    }
    return true;
}

// Bytes that Writer::Val produces for the value, type byte included. The two must change together,
// since PropsSize builds on these numbers. A string adds its 2-byte length, so "abc" takes 3 + 3 =
// 6.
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

// Walks a message's fields into a writer.
struct Encoder {
    Writer& w;
    void operator()(uint8_t v) { w.U8(v); }
    void operator()(uint16_t v) { w.U16(v); }
    void operator()(uint32_t v) { w.U32(v); }
    void operator()(int32_t v) { w.I32(v); }
    void operator()(bool v) { w.U8(v ? 1 : 0); }
    void operator()(NetError v) { w.U16(static_cast<uint16_t>(v)); }
    void operator()(RequestKind v) { w.U8(static_cast<uint8_t>(v)); }
    void operator()(const Vector3& v) { w.Vec3(v); }
    void operator()(const Quaternion& v) { w.Quat(v); }
    void operator()(const Properties& p) { w.Props(p); }
    // The count is cut to one byte without a check, so more than 255 arguments would no longer
    // match the count sent. CheckArgs is the guard to run beforehand.
    void operator()(std::span<const Value> args) {
        w.U8(static_cast<uint8_t>(args.size()));
        for (const Value& v : args) w.Val(v);
    }
    void operator()(const std::vector<StateEntry>& entries) {
        w.U16(static_cast<uint16_t>(entries.size()));
        for (const StateEntry& e : entries) {
            w.U32(e.objectId);
            w.Blob(e.payload);
        }
    }
    void operator()(const MemberInfo& m) { MemberInfo::Fields(m, *this); }
    void operator()(const std::vector<MemberInfo>& members) {
        w.U8(static_cast<uint8_t>(members.size()));
        for (const MemberInfo& m : members) (*this)(m);
    }
    // The limit is ignored when writing; it is there so that Fields can make the same call on
    // Encoder and Decoder.
    void Text(std::string_view s, size_t) { w.Str(s); }
    void Name(std::string_view s, size_t) { w.Str(s); }
};

// Walks a message's fields out of a reader, checking every count and length. After the
// first failure every later read fails too, so the caller tests the reader once.
struct Decoder {
    Reader& r;
    void operator()(uint8_t& v) { r.U8(v); }
    void operator()(uint16_t& v) { r.U16(v); }
    void operator()(uint32_t& v) { r.U32(v); }
    void operator()(int32_t& v) { r.I32(v); }
    // Only 0 and 1 are accepted, so a flag has a single encoding. If the read fails, `b` is still
    // 0 and the field becomes false.
    void operator()(bool& v) {
        uint8_t b = 0;
        if (r.U8(b) && b > 1) r.Fail("bad flag");
        v = b == 1;
    }
    // The code is not compared with the known errors, so the result may be a number that has no
    // enumerator.
    void operator()(NetError& v) {
        uint16_t c = 0;
        r.U16(c);
        v = static_cast<NetError>(c);
    }
    void operator()(RequestKind& v) {
        uint8_t k = 0;
        if (r.U8(k) && k != 1 && k != 2) r.Fail("bad request kind");
        v = static_cast<RequestKind>(k);
    }
    void operator()(Vector3& v) { r.Vec3(v); }
    void operator()(Quaternion& v) { r.Quat(v); }
    void operator()(Properties& p) { r.Props(p); }
    void operator()(std::vector<Value>& args) {
        uint8_t n;
        if (!r.U8(n)) return;
        if (n > limits::kMaxArgs) return (void)r.Fail("too many arguments");
        // The shortest value is a bool with 2 bytes, type and content. Ten arguments therefore
        // need at least 20 bytes, and a count the message cannot hold is refused before memory is
        // reserved for it.
        if (size_t(n) * 2 > r.Remaining()) return (void)r.Fail("truncated arguments");
        args.clear();
        args.reserve(n);
        for (uint8_t i = 0; i < n; ++i) {
            Value v;
            if (!r.Val(v, limits::kMaxArgString)) return;
            args.push_back(std::move(v));
        }
    }
    void operator()(std::vector<StateEntry>& entries) {
        uint16_t n;
        if (!r.U16(n)) return;
        if (n > limits::kMaxStateEntries) return (void)r.Fail("too many state entries");
        // An entry takes at least 6 bytes: 4 for the object id and 2 for the payload length, as
        // the payload may be empty.
        if (size_t(n) * 6 > r.Remaining()) return (void)r.Fail("truncated state entries");
        entries.clear();
        entries.reserve(n);
        for (uint16_t i = 0; i < n; ++i) {
            StateEntry e;
            // The payload is a view into the bytes being read, not a copy, so the entries must not
            // outlive that buffer.
            if (!r.U32(e.objectId) || !r.Blob(e.payload, limits::kMaxStatePayload)) return;
            entries.push_back(e);
        }
    }
    void operator()(MemberInfo& m) { MemberInfo::Fields(m, *this); }
    void operator()(std::vector<MemberInfo>& members) {
        uint8_t n = 0;
        // Failing here also keeps the loop below from starting, because it tests the reader before
        // each member.
        if (r.U8(n) && n > limits::kMaxPlayersPerRoom) r.Fail("too many members");
        members.clear();
        for (uint8_t i = 0; i < n && r.Ok(); ++i) {
            MemberInfo m;
            (*this)(m);
            // A member whose fields failed part way is not added to the list.
            if (r.Ok()) members.push_back(std::move(m));
        }
    }
    void Text(std::string& s, size_t maxLen) { r.Str(s, maxLen); }
    // Stricter than Text: once the length and UTF-8 checks of Str have passed, the name must also
    // satisfy IsValidName.
    void Name(std::string& s, size_t maxLen) {
        if (r.Str(s, maxLen) && !IsValidName(s, maxLen)) r.Fail("invalid name");
    }
};

// The type can be overridden for messages such as CallRelay, where one struct is sent under two
// type bytes.
template <class M>
Bytes EncodeMessage(const M& m, Msg type = M::kType) {
    Writer w;
    w.U8(static_cast<uint8_t>(type));
    Encoder e{w};
    M::Fields(m, e);
    return w.Take();
}

// Success means that the fields used up the message exactly; trailing bytes make it fail. After a
// failure `m` may be partly filled and should not be used.
template <class M>
bool DecodeMessage(Reader& r, M& m) {
    Decoder d{r};
    M::Fields(m, d);
    return r.End();
}

// Returns a view of a writer that lives on between calls. Each message struct has its own writer
// on each thread, so the view holds until the same struct is encoded again on that thread; send or
// copy the bytes before then.
template <class M>
std::span<const uint8_t> EncodeMessageKept(const M& m, Msg type = M::kType) {
    thread_local Writer w;
    w.Clear();
    w.U8(static_cast<uint8_t>(type));
    Encoder e{w};
    M::Fields(m, e);
    return w.Data();
}

Bytes EncodeEmpty(Msg type) {
    Writer w;
    w.U8(static_cast<uint8_t>(type));
    return w.Take();
}

}  // namespace

// ---- Writer -----------------------------------------------------------------------------

void Writer::U16(uint16_t v) {
    // Low byte first, whatever the machine's own order: 0x1234 is written as 34 12.
    m_buf.push_back(static_cast<uint8_t>(v));
    m_buf.push_back(static_cast<uint8_t>(v >> 8));
}

void Writer::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) m_buf.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Writer::F32(float v) {
    // Copies the bit pattern, so every float, NaN and negative zero included, goes out unchanged
    // instead of being converted to an integer.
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
    // As in Str, the length is capped so that the prefix always agrees with the bytes that follow.
    // A longer block loses its tail.
    size_t n = std::min<size_t>(b.size(), 0xffff);
    U16(static_cast<uint16_t>(n));
    m_buf.insert(m_buf.end(), b.begin(), b.begin() + n);
}

// The type byte comes first because Reader::Val needs it to know how many bytes follow. The final
// branch takes the one alternative left over, Quaternion, so a new kind of value needs its own
// branch here, in Reader::Val and in ValueSize.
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
    // One byte holds the count, so the table must have at most 255 entries; CheckProps is meant to
    // run before this.
    U8(static_cast<uint8_t>(p.size()));
    for (const auto& [k, v] : p) {
        Str(k);
        Val(v);
    }
}

// ---- Reader -----------------------------------------------------------------------------

bool Reader::Fail(std::string reason) {
    // Keeps the first reason, which is the cause; later failures are usually just its
    // consequences. Always returning false lets callers write `return Fail(...)`.
    if (m_error.empty()) m_error = std::move(reason);
    return false;
}

// Every fixed-size read passes through here before touching the data, which both keeps it in
// bounds and makes all reads after a failure fail too.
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
    // Widened before shifting, so that a top byte of 0x80 or more does not shift into the sign bit
    // of an int.
    for (int i = 0; i < 4; ++i) v |= uint32_t(m_data[m_pos + i]) << (8 * i);
    m_pos += 4;
    return true;
}

bool Reader::I32(int32_t& v) {
    uint32_t u;
    if (!U32(u)) return false;
    // Keeps the bit pattern, so FF FF FF FF reads as -1.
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
    // The limit counts bytes, not characters, and is tested before anything is copied. The UTF-8
    // check comes after the copy, so `s` may have changed even when this returns false.
    if (n > maxLen) return Fail("text longer than " + std::to_string(maxLen) + " bytes");
    if (!Need(n)) return false;
    s.assign(reinterpret_cast<const char*>(m_data.data() + m_pos), n);
    m_pos += n;
    if (!ValidUtf8(s)) return Fail("text is not UTF-8");
    return true;
}

// Hands out a view of the message's own bytes, which stays valid only as long as that buffer does.
bool Reader::Blob(std::span<const uint8_t>& b, size_t maxLen) {
    uint16_t n;
    if (!U16(n)) return false;
    if (n > maxLen) return Fail("block longer than " + std::to_string(maxLen) + " bytes");
    if (!Need(n)) return false;
    b = m_data.subspan(m_pos, n);
    m_pos += n;
    return true;
}

// `v` is assigned only after its content was read completely, so a failure leaves the old value in
// place.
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
    // An unknown type cannot be skipped, since its length is unknown too; the whole message has to
    // fail.
    return Fail("unknown value type " + std::to_string(t));
}

bool Reader::Props(Properties& p) {
    // Remembered so that the size check at the end can measure what the table took on the wire,
    // count byte included.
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
        // A repeated key is refused instead of letting one of the two values win silently. The
        // table may hold the earlier entries when this fails.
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

// Size of the table as Writer::Props writes it: one count byte, then for each entry a 2-byte key
// length, the key and the value. A single key "hp" with an Int gives 1 + 2 + 2 + 5 = 10.
size_t PropsSize(const Properties& p) {
    size_t n = 1;
    for (const auto& [k, v] : p) n += 2 + k.size() + ValueSize(v);
    return n;
}

// Applies the limits of Reader::Props on the sending side, so that a table accepted here is not
// refused by the receiver. A limit changed in one has to change in the other. `why` may be null.
bool CheckProps(const Properties& p, std::string* why) {
    auto fail = [&](std::string s) {
        if (why) *why = std::move(s);
        return false;
    };
    if (p.size() > limits::kMaxPropertyKeys) return fail("more than " + std::to_string(limits::kMaxPropertyKeys) + " properties");
    for (const auto& [k, v] : p) {
        // The key is shortened for the message because it may be of any length at this point.
        if (k.empty() || k.size() > limits::kMaxPropertyKey || !ValidUtf8(k)) return fail("bad property key \"" + k.substr(0, 80) + "\"");
        if (auto* s = std::get_if<std::string>(&v); s && (s->size() > limits::kMaxPropertyString || !ValidUtf8(*s)))
            return fail("property \"" + k + "\" holds a text too long or not UTF-8");
    }
    if (PropsSize(p) > limits::kMaxPropertyBytes) return fail("property table larger than " + std::to_string(limits::kMaxPropertyBytes) + " bytes");
    return true;
}

// The sending counterpart of the argument checks in Decoder. Only texts need a look, since the
// other kinds have a fixed size.
bool CheckArgs(std::span<const Value> args, std::string* why) {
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
    // Any byte is accepted, so the result may match no enumerator; whoever switches on it has to
    // handle that case.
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
        case Msg::RemoveMember: return "RemoveMember";
        case Msg::CallUnreliable: return "CallUnreliable";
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
        case Msg::CallRelayUnreliable: return "CallRelayUnreliable";
        case Msg::Batch: return "Batch";
        case Msg::BatchRelay: return "BatchRelay";
    }
    return "unknown";
}

// ---- batches ----------------------------------------------------------------------------

bool MayBatch(Msg batch, Msg part) {
    if (batch == Msg::Batch) return part == Msg::Spawn || part == Msg::Despawn || part == Msg::Call;
    if (batch == Msg::BatchRelay) return part == Msg::Spawned || part == Msg::Despawned || part == Msg::CallRelay;
    return false;
}

// Lays down the 3-byte header, the type and a count of zero. Add writes into these count bytes, so
// the header must exist before the first part is added.
void BatchOut::Clear() {
    m_buf.clear();
    m_buf.push_back(static_cast<uint8_t>(m_type));
    m_buf.push_back(0);
    m_buf.push_back(0);
    m_count = 0;
}

bool BatchOut::Add(std::span<const uint8_t> part, size_t maxBytes) {
    // `maxBytes` limits the whole batch, not the part: a first part of 10 bytes needs 3 + 2 + 10 =
    // 15. A refusal changes nothing, so the caller can send what is gathered, clear the batch and
    // add the part again.
    if (part.empty() || part.size() > 0xffff || m_count >= limits::kMaxBatchParts ||
        m_buf.size() + 2 + part.size() > maxBytes)
        return false;
    m_buf.push_back(static_cast<uint8_t>(part.size()));
    m_buf.push_back(static_cast<uint8_t>(part.size() >> 8));
    m_buf.insert(m_buf.end(), part.begin(), part.end());
    ++m_count;
    // The count is updated with every part, which keeps the buffer ready to send at any moment.
    m_buf[1] = static_cast<uint8_t>(m_count);
    m_buf[2] = static_cast<uint8_t>(m_count >> 8);
    return true;
}

std::span<const uint8_t> BatchOut::Bytes() const {
    // A lone part goes out as an ordinary message, without the 3 header bytes and its 2 length
    // bytes. This is required, as DecodeBatch refuses fewer than two parts. The view ends with the
    // next Add or Clear.
    if (m_count == 1) return std::span<const uint8_t>(m_buf).subspan(5);
    return m_buf;
}

// Splits a batch into views of its parts, each still starting with its own type byte and valid
// only while the message's buffer lives. Only that type is checked here; the fields are left to
// the part's own Decode. On failure `parts` may hold the ones read so far.
bool DecodeBatch(Reader& r, Msg batch, std::vector<std::span<const uint8_t>>& parts) {
    parts.clear();
    uint16_t n = 0;
    if (!r.U16(n)) return false;
    if (n < 2 || n > limits::kMaxBatchParts) return r.Fail("a batch of " + std::to_string(n) + " messages");
    // A part takes at least 3 bytes, 2 for its length and 1 for its type, so an impossible count
    // fails before memory is reserved.
    if (size_t(n) * 3 > r.Remaining()) return r.Fail("truncated batch");
    parts.reserve(n);
    for (uint16_t i = 0; i < n; ++i) {
        std::span<const uint8_t> part;
        if (!r.Blob(part, 0xffff)) return false;
        if (part.empty() || !MayBatch(batch, static_cast<Msg>(part[0])))
            return r.Fail(std::string("a batch may not hold ") +
                          (part.empty() ? "an empty message" : MsgName(static_cast<Msg>(part[0]))));
        parts.push_back(part);
    }
    return r.End();
}

Bytes EncodeLeaveRoom() { return EncodeEmpty(Msg::LeaveRoom); }
Bytes EncodeRequestIds() { return EncodeEmpty(Msg::RequestIds); }

// Written by hand, as the protocol version is all that follows the type byte.
Bytes EncodeWelcome() {
    Writer w;
    w.U8(static_cast<uint8_t>(Msg::Welcome));
    w.U16(limits::kProtocolVersion);
    return w.Take();
}

// A call's two kinds share their fields; only the type byte tells them apart.
std::span<const uint8_t> EncodeKept(const CallOut& m) {
    // Both kinds use the same writer, so encoding either one overwrites the bytes returned for the
    // other.
    return EncodeMessageKept(m, m.unreliable ? Msg::CallUnreliable : Msg::Call);
}
std::span<const uint8_t> EncodeKept(const State& m) { return EncodeMessageKept(m); }
std::span<const uint8_t> EncodeKept(const Spawn& m) { return EncodeMessageKept(m); }
std::span<const uint8_t> EncodeKept(const Despawn& m) { return EncodeMessageKept(m); }

// Defines the public Encode and Decode for a message whose type byte is fixed by its struct. The
// templates are local to this source, so a new message needs a line below to become usable
// elsewhere.
#define ZARN_WIRE_MESSAGE(T)                                  \
    Bytes Encode(const T& m) { return EncodeMessage(m); }     \
    bool Decode(Reader& r, T& m) { return DecodeMessage(r, m); }
ZARN_WIRE_MESSAGE(Hello)
ZARN_WIRE_MESSAGE(Refused)
ZARN_WIRE_MESSAGE(CreateRoom)
ZARN_WIRE_MESSAGE(JoinRoom)
ZARN_WIRE_MESSAGE(SetProperties)
ZARN_WIRE_MESSAGE(Spawn)
ZARN_WIRE_MESSAGE(Despawn)
ZARN_WIRE_MESSAGE(RemoveMember)
ZARN_WIRE_MESSAGE(Call)
ZARN_WIRE_MESSAGE(State)
ZARN_WIRE_MESSAGE(RequestFailed)
ZARN_WIRE_MESSAGE(RoomEntered)
ZARN_WIRE_MESSAGE(MemberJoined)
ZARN_WIRE_MESSAGE(MemberLeft)
ZARN_WIRE_MESSAGE(MasterChanged)
ZARN_WIRE_MESSAGE(PropertiesChanged)
ZARN_WIRE_MESSAGE(Spawned)
ZARN_WIRE_MESSAGE(Despawned)
bool Decode(Reader& r, CallRelay& m) { return DecodeMessage(r, m); }
// Kept out of the macro because the type byte depends on the message's `unreliable` flag.
Bytes Encode(const CallRelay& m) { return EncodeMessage(m, m.unreliable ? Msg::CallRelayUnreliable : Msg::CallRelay); }
ZARN_WIRE_MESSAGE(StateRelay)
ZARN_WIRE_MESSAGE(IdGrant)
#undef ZARN_WIRE_MESSAGE

}  // namespace engine::net::wire
