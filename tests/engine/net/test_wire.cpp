// The wire protocol, the state-stream fields, the server's rules driven in-process and the
// settings file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/net/NetObject.h"
#include "engine/net/RoomLogic.h"
#include "engine/net/Settings.h"
#include "engine/net/Wire.h"

using namespace engine;
using namespace engine::net;

namespace {

// Copies the result out because EncodeKept returns only a view of bytes held elsewhere. With a
// copy of their own, two results can stand side by side in one table.
wire::Bytes Kept(const wire::CallOut& m) {
    std::span<const uint8_t> s = wire::EncodeKept(m);
    return {s.begin(), s.end()};
}

// Packs finished messages through BatchOut, as a sender would, and fails the calling test if a
// part does not fit. The bytes are copied before the local BatchOut goes away. With a single part
// the result is that bare message, without batch framing.
wire::Bytes Batched(wire::Msg type, std::vector<wire::Bytes> parts) {
    wire::BatchOut out(type);
    for (const wire::Bytes& p : parts) EXPECT_TRUE(out.Add(p, limits::kMaxClientMessage));
    std::span<const uint8_t> s = out.Bytes();
    return {s.begin(), s.end()};
}

// Takes one message through three checks: whole, cut at each length, and one byte too long. It
// returns void because the ASSERT macros need that; a failed ASSERT leaves only this helper, and
// the calling test goes on with its next message.
template <class M>
void ExpectRoundTripAndTruncationRefused(const M& m) {
    wire::Bytes bytes = wire::Encode(m);
    {
        wire::Reader r(bytes);
        wire::Msg t;
        ASSERT_TRUE(wire::ReadType(r, t));
        M out;
        ASSERT_TRUE(wire::Decode(r, out)) << wire::MsgName(t) << ": " << r.Error();
        // Comparing the second encoding with the first stands in for field-by-field equality, so
        // message types need no operator==.
        EXPECT_EQ(wire::Encode(out), bytes) << wire::MsgName(t);
    }
    // Starts at one byte so that ReadType has its type byte and the refusal must come from Decode.
    // A five-byte Despawn is tried at 1, 2, 3 and 4 bytes.
    for (size_t n = 1; n < bytes.size(); ++n) {
        wire::Reader r(std::span<const uint8_t>(bytes.data(), n));
        wire::Msg t;
        wire::ReadType(r, t);
        M out;
        EXPECT_FALSE(wire::Decode(r, out)) << wire::MsgName(t) << " cut to " << n << " bytes";
    }
    // A decoder must use up the whole message. Without that rule two different byte strings would
    // decode to the same message.
    wire::Bytes longer = bytes;
    longer.push_back(0);
    wire::Reader r(longer);
    wire::Msg t;
    wire::ReadType(r, t);
    M out;
    EXPECT_FALSE(wire::Decode(r, out)) << "trailing byte accepted";
}

TEST(NetWire, EveryMessageRoundTripsAndRefusesTruncation) {
    // Both this table and the argument list below hold one value of each of the eight kinds, so
    // each value tag passes through the round trip in a keyed table and in a plain list.
    Properties props{{"PlayerName", std::string("名字")}, {"PlayerCareer", int32_t(30)}, {"Host", true},
                     {"Spot", Vector3{1, 2, 3}}, {"Q", Quaternion{0, 1, 0, 0}}, {"V", Vector2{4, 5}},
                     {"F", 0.25f}, {"D", 1e100}};
    std::vector<uint8_t> payload = {1, 2, 3, 4, 5};
    std::vector<Value> args = {int32_t(-7), 1.5f, 2.5, true, std::string("Effect"), Vector2{1, 2}, Vector3{3, 4, 5},
                               Quaternion::Identity()};
    ExpectRoundTripAndTruncationRefused(wire::Hello{1, "b1e9a7c0-34f6-4a2b-9c1e-d07f3b6e29a4", "cn"});
    ExpectRoundTripAndTruncationRefused(wire::Refused{NetError::WrongAppId, "wrong application id"});
    ExpectRoundTripAndTruncationRefused(wire::CreateRoom{"room", 3, props});
    ExpectRoundTripAndTruncationRefused(wire::JoinRoom{"room", props});
    ExpectRoundTripAndTruncationRefused(wire::SetProperties{props});
    ExpectRoundTripAndTruncationRefused(wire::Spawn{42, true, "Monster/Slime", {1, 2, 3}, {0, 0, 0, 1}});
    ExpectRoundTripAndTruncationRefused(wire::Despawn{42});
    ExpectRoundTripAndTruncationRefused(wire::Call{42, "BeAttack", args});
    ExpectRoundTripAndTruncationRefused(wire::State{{{42, payload}, {43, payload}}});
    ExpectRoundTripAndTruncationRefused(wire::RequestFailed{wire::RequestKind::Join, NetError::RoomFull, "full"});
    // The second member has an empty property table, so a count of zero is read in the middle of a
    // message, with the id grant still to come after it.
    ExpectRoundTripAndTruncationRefused(wire::RoomEntered{"room", 3, 2, 1, {{1, props}, {2, {}}}, 1025, 1024});
    ExpectRoundTripAndTruncationRefused(wire::MemberJoined{{2, props}});
    ExpectRoundTripAndTruncationRefused(wire::MemberLeft{2});
    ExpectRoundTripAndTruncationRefused(wire::MasterChanged{3});
    ExpectRoundTripAndTruncationRefused(wire::PropertiesChanged{2, props});
    ExpectRoundTripAndTruncationRefused(wire::Spawned{42, 0, "Hero/Mage", {1, 2, 3}, {0, 0, 0, 1}});
    ExpectRoundTripAndTruncationRefused(wire::Despawned{42});
    ExpectRoundTripAndTruncationRefused(wire::CallRelay{42, 2, "SufferBlackHole", {Vector3{1, 2, 3}}});
    ExpectRoundTripAndTruncationRefused(wire::StateRelay{2, {{42, payload}}});
    ExpectRoundTripAndTruncationRefused(wire::IdGrant{2049, 1024});
}

// Builds messages byte by byte from the format itself (little-endian integers, IEEE floats,
// u16-length texts, value tags 1..8, property tables sorted by key), sharing nothing with
// wire::Writer, so an encoder that drifts from the format fails here even when it still
// decodes its own bytes.
struct Fmt {
    // The bytes so far. Each method appends to them and returns the same object, so a chain of
    // calls reads in the order of the wire.
    std::vector<uint8_t> b;
    Fmt& u8(unsigned v) { b.push_back(uint8_t(v)); return *this; }
    // Low byte first: 0x0102 is appended as 02 01. The wider integers are built from this one,
    // which makes them little-endian too.
    Fmt& u16(unsigned v) { return u8(v & 0xff).u8((v >> 8) & 0xff); }
    Fmt& u32(uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
    Fmt& i32(int32_t v) { return u32(uint32_t(v)); }
    // memcpy takes the bit pattern without breaking the aliasing rules. 0.5f has the bits
    // 0x3F000000 and so goes out as 00 00 00 3F.
    Fmt& f32(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u32(u);
    }
    Fmt& f64(double d) {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        // Low half first, so that the eight bytes together are one little-endian 64-bit number.
        return u32(uint32_t(u)).u32(uint32_t(u >> 32));
    }
    Fmt& str(std::string_view s) {
        // The length counts bytes, not characters: a Chinese character that takes three bytes in
        // UTF-8 is preceded by 3 0.
        u16(unsigned(s.size()));
        for (char c : s) u8((unsigned char)c);
        return *this;
    }
    Fmt& vec3(float x, float y, float z) { return f32(x).f32(y).f32(z); }
    Fmt& quat(float x, float y, float z, float w) { return f32(x).f32(y).f32(z).f32(w); }
    // Same layout as blob, a u16 length and then the bytes, but it takes a finished vector, so a
    // message built by another Fmt can be nested as a batch part.
    Fmt& part(const std::vector<uint8_t>& bytes) {
        u16(unsigned(bytes.size()));
        b.insert(b.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Fmt& blob(std::initializer_list<uint8_t> bytes) {
        u16(unsigned(bytes.size()));
        for (uint8_t c : bytes) u8(c);
        return *this;
    }
};

TEST(NetWire, BytesMatchTheFormatFieldByField) {
    // Keys sorted: "A" (Int), "B" (String), "C" (Bool), "D" (Double), "E" (Vector2), "F" (Float), "G" (Quaternion).
    Properties props{{"F", 0.5f}, {"A", int32_t(-2)}, {"C", true}, {"B", std::string("名")}, {"D", 1e100},
                     {"E", Vector2{1, 2}}, {"G", Quaternion{0, 1, 0, 0}}};
    // The Fmt comes in by value and a copy goes out, so each row can hand over its own prefix.
    // Entries follow a count of 7, each as key, tag and value, in key order although the table
    // above was filled in another order.
    auto withProps = [](Fmt f) {
        return f.u8(7)
            .str("A").u8(2).i32(-2)
            .str("B").u8(5).str("名")
            .str("C").u8(1).u8(1)
            .str("D").u8(4).f64(1e100)
            .str("E").u8(6).f32(1).f32(2)
            .str("F").u8(3).f32(0.5f)
            .str("G").u8(8).quat(0, 1, 0, 0);
    };
    // Vector3 is the one kind the property table above leaves out, so its tag, 7, is covered here.
    std::vector<Value> args = {int32_t(7), std::string("x"), Vector3{1, 2, 3}, false};
    // Arguments have the same tag and value form as properties but no keys, and keep the order
    // they were given in.
    auto withArgs = [](Fmt f) { return f.u8(4).u8(2).i32(7).u8(5).str("x").u8(7).vec3(1, 2, 3).u8(1).u8(0); };
    std::vector<uint8_t> payload = {9, 8, 7};

    // One row for each message. In these rows a member's messages have type bytes from 1 to 13 and
    // the server's start at 64. Call and CallUnreliable differ only in that first byte, 8 against
    // 12.
    struct Case {
        const char* name;
        wire::Bytes encoded;
        // Built by Fmt alone. Spawn's id 0x01020304 has four different bytes, so a wrong byte
        // order shows as anything but 4 3 2 1. In the Batch row the Despawn part is 5 0 for its
        // length, then 7 77 0 0 0.
        std::vector<uint8_t> expected;
    } cases[] = {
        {"Hello", wire::Encode(wire::Hello{3, "app", "cn"}), Fmt{}.u8(1).u16(3).str("app").str("cn").b},
        {"CreateRoom", wire::Encode(wire::CreateRoom{"r1", 3, props}), withProps(Fmt{}.u8(2).str("r1").u8(3)).b},
        {"JoinRoom", wire::Encode(wire::JoinRoom{"r1", {}}), Fmt{}.u8(3).str("r1").u8(0).b},
        {"LeaveRoom", wire::EncodeLeaveRoom(), Fmt{}.u8(4).b},
        {"SetProperties", wire::Encode(wire::SetProperties{props}), withProps(Fmt{}.u8(5)).b},
        {"Spawn", wire::Encode(wire::Spawn{0x01020304, true, "M/S", {1, 2, 3}, {0, 0, 0, 1}}),
         Fmt{}.u8(6).u32(0x01020304).u8(1).str("M/S").vec3(1, 2, 3).quat(0, 0, 0, 1).b},
        {"Despawn", wire::Encode(wire::Despawn{77}), Fmt{}.u8(7).u32(77).b},
        {"Call", wire::Encode(wire::Call{42, "Hit", args}), withArgs(Fmt{}.u8(8).u32(42).str("Hit")).b},
        {"CallUnreliable", Kept(wire::CallOut{42, "Hit", args, true}), withArgs(Fmt{}.u8(12).u32(42).str("Hit")).b},
        {"Call kept", Kept(wire::CallOut{42, "Hit", args}), withArgs(Fmt{}.u8(8).u32(42).str("Hit")).b},
        {"State", wire::Encode(wire::State{{{42, payload}, {43, {}}}}),
         Fmt{}.u8(9).u16(2).u32(42).blob({9, 8, 7}).u32(43).blob({}).b},
        {"RequestIds", wire::EncodeRequestIds(), Fmt{}.u8(10).b},
        {"Welcome", wire::EncodeWelcome(), Fmt{}.u8(64).u16(limits::kProtocolVersion).b},
        {"Refused", wire::Encode(wire::Refused{NetError::WrongAppId, "no"}), Fmt{}.u8(65).u16(4).str("no").b},
        {"RequestFailed", wire::Encode(wire::RequestFailed{wire::RequestKind::Create, NetError::RoomNameTaken, "taken"}),
         Fmt{}.u8(66).u8(1).u16(3).str("taken").b},
        {"RoomEntered", wire::Encode(wire::RoomEntered{"r1", 3, 2, -1, {{1, props}, {2, {}}}, 1025, 1024}),
         Fmt{withProps(Fmt{}.u8(67).str("r1").u8(3).i32(2).i32(-1).u8(2).i32(1)).b}.i32(2).u8(0).u32(1025).u32(1024).b},
        {"MemberJoined", wire::Encode(wire::MemberJoined{{5, {}}}), Fmt{}.u8(68).i32(5).u8(0).b},
        {"MemberLeft", wire::Encode(wire::MemberLeft{5}), Fmt{}.u8(69).i32(5).b},
        {"MasterChanged", wire::Encode(wire::MasterChanged{-1}), Fmt{}.u8(70).i32(-1).b},
        {"PropertiesChanged", wire::Encode(wire::PropertiesChanged{2, props}), withProps(Fmt{}.u8(71).i32(2)).b},
        {"Spawned", wire::Encode(wire::Spawned{9, -1, "H/M", {4, 5, 6}, {0, 1, 0, 0}}),
         Fmt{}.u8(72).u32(9).i32(-1).str("H/M").vec3(4, 5, 6).quat(0, 1, 0, 0).b},
        {"Despawned", wire::Encode(wire::Despawned{9}), Fmt{}.u8(73).u32(9).b},
        {"CallRelay", wire::Encode(wire::CallRelay{42, 3, "Hit", args}),
         withArgs(Fmt{}.u8(74).u32(42).i32(3).str("Hit")).b},
        {"CallRelayUnreliable", wire::Encode(wire::CallRelay{42, 3, "Hit", args, true}),
         withArgs(Fmt{}.u8(77).u32(42).i32(3).str("Hit")).b},
        {"StateRelay", wire::Encode(wire::StateRelay{3, {{42, payload}}}),
         Fmt{}.u8(75).i32(3).u16(1).u32(42).blob({9, 8, 7}).b},
        {"IdGrant", wire::Encode(wire::IdGrant{2049, 1024}), Fmt{}.u8(76).u32(2049).u32(1024).b},
        {"Batch", Batched(wire::Msg::Batch, {wire::Encode(wire::Despawn{77}), wire::Encode(wire::Call{42, "Hit", args})}),
         Fmt{}.u8(13).u16(2).blob({7, 77, 0, 0, 0}).part(withArgs(Fmt{}.u8(8).u32(42).str("Hit")).b).b},
        {"Batch of one", Batched(wire::Msg::Batch, {wire::Encode(wire::Despawn{77})}), Fmt{}.u8(7).u32(77).b},
        {"BatchRelay", Batched(wire::Msg::BatchRelay, {wire::Encode(wire::Despawned{9}), wire::Encode(wire::Despawned{10})}),
         Fmt{}.u8(78).u16(2).blob({73, 9, 0, 0, 0}).blob({73, 10, 0, 0, 0}).b},
    };
    // EXPECT rather than ASSERT, so one run names all the messages whose layout has changed.
    for (const Case& c : cases) EXPECT_EQ(c.encoded, c.expected) << c.name;
}

TEST(NetWire, CountsLengthsAndTypesOutsideTheLimitsAreRefused) {
    // The message argument serves only to pick the type to decode into. True means that Decode
    // said no; the bytes are a parameter and so outlive the Reader that looks at them.
    auto refused = [](std::vector<uint8_t> bytes, auto msg) {
        wire::Reader r(bytes);
        wire::Msg t;
        wire::ReadType(r, t);
        return !wire::Decode(r, msg);
    };
    using B = std::vector<uint8_t>;
    // The type bytes come from the enum, since what is tested here are the checks on the body that
    // follows them.
    const uint8_t call = uint8_t(wire::Msg::Call), props = uint8_t(wire::Msg::SetProperties),
                  state = uint8_t(wire::Msg::State);
    // Call: object id, method "m", then the argument list.
    B head = {call, 1, 0, 0, 0, 1, 0, 'm'};
    // Works on a copy of its first argument, which leaves head unchanged for the next row.
    auto with = [](B a, B b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    EXPECT_TRUE(refused(with(head, {200}), wire::Call{})) << "argument count over the limit";
    // The message ends right after the count, so sixteen values are promised and no bytes are left
    // to hold them.
    EXPECT_TRUE(refused(with(head, {16}), wire::Call{})) << "count larger than what remains";
    // Value tags run from 1 to 8, so 9 is the first one past the end.
    EXPECT_TRUE(refused(with(head, {1, 9, 0}), wire::Call{})) << "unknown value type";
    // If 2 were read as true it would be written back as 1, and the message would no longer have
    // just one encoding.
    EXPECT_TRUE(refused(with(head, {1, 1, 2}), wire::Call{})) << "bool other than 0 or 1";
    // The length bytes 0x60 0xea are 0xEA60, or 60000, with a single byte behind them.
    EXPECT_TRUE(refused(with(head, {1, 5, 0x60, 0xea, 'x'}), wire::Call{})) << "string length past the end";
    // C0 80 spells the zero character in two bytes. UTF-8 demands the shortest form, so the length
    // is right here and only the text is wrong.
    EXPECT_TRUE(refused(with(head, {1, 5, 2, 0, 0xc0, 0x80}), wire::Call{})) << "overlong UTF-8";
    // The name's length and the argument count of zero are both correct, which leaves the
    // character 0x07 as the only reason to refuse.
    EXPECT_TRUE(refused({call, 1, 0, 0, 0, 1, 0, 0x07, 0}, wire::Call{})) << "control character in a method name";
    EXPECT_TRUE(refused({props, 33}, wire::SetProperties{})) << "property count over the limit";
    // Both entries are well formed and equal. Filling a map from them would silently leave one, so
    // the decoder has to notice the repeat itself.
    EXPECT_TRUE(refused({props, 2, 1, 0, 'k', 2, 1, 0, 0, 0, 1, 0, 'k', 2, 1, 0, 0, 0}, wire::SetProperties{}))
        << "repeated key";
    EXPECT_TRUE(refused({props, 1, 0, 0, 2, 1, 0, 0, 0}, wire::SetProperties{})) << "empty key";
    EXPECT_TRUE(refused({state, 0xff, 0xff}, wire::State{})) << "entry count over the limit";
    // Two entries are announced; the first has id 1 and the length bytes 0 8, which make 2048, and
    // then the message ends.
    EXPECT_TRUE(refused({state, 2, 0, 1, 0, 0, 0, 0, 8}, wire::State{})) << "payload longer than the message";

    Properties big;
    // Thirty values of 200 bytes are 6000 bytes before keys and lengths are added, well past 4096.
    for (int i = 0; i < 30; ++i) big["key" + std::to_string(i)] = std::string(200, 'x');
    std::string why;
    EXPECT_FALSE(wire::CheckProps(big, &why));
    // The text must name 4096, which shows that the table was refused for its size and not for its
    // number of entries.
    EXPECT_NE(why.find("4096"), std::string::npos) << why;
    // The decoder has to enforce the size on its own, since it cannot count on the sender having
    // called CheckProps.
    EXPECT_TRUE(refused(wire::Encode(wire::SetProperties{big}), wire::SetProperties{})) << "table over 4096 bytes";
}

// A batch carries whole object messages in order, each read back by its own decoder; its
// framing is checked whole, so a cut, a stray type or a nested batch refuses all of it.
TEST(NetWire, ABatchHoldsWholeObjectMessagesInOrderAndNothingElse) {
    // Three messages about the same object, which make sense only in this order: a Despawn handled
    // first would leave the Call without its object.
    const std::vector<wire::Bytes> parts = {wire::Encode(wire::Spawn{5, false, "Arrow", {1, 2, 3}, {0, 0, 0, 1}}),
                                            wire::Encode(wire::Call{5, "GenHitEffect", {int32_t(2), Vector3{1, 0, 0}}}),
                                            wire::Encode(wire::Despawn{5})};
    const wire::Bytes bytes = Batched(wire::Msg::Batch, parts);
    // Goes through the type byte as a receiver does, and a batch of the other kind fails before
    // DecodeBatch is reached. The resulting spans are views, so the buffer passed in must outlive
    // them.
    auto decode = [](std::span<const uint8_t> b, wire::Msg kind, std::vector<std::span<const uint8_t>>& out,
                     std::string* why = nullptr) {
        wire::Reader r(b);
        wire::Msg t;
        bool ok = wire::ReadType(r, t) && t == kind && wire::DecodeBatch(r, kind, out);
        if (why) *why = r.Error();
        return ok;
    };
    std::vector<std::span<const uint8_t>> got;
    ASSERT_TRUE(decode(bytes, wire::Msg::Batch, got));
    ASSERT_EQ(got.size(), parts.size());
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(wire::Bytes(got[i].begin(), got[i].end()), parts[i]) << i;
    // Each cut must fail as a whole. A cut exactly between two parts is caught too, because the
    // count at the front still promises three.
    for (size_t n = 1; n < bytes.size(); ++n)
        EXPECT_FALSE(decode(std::span<const uint8_t>(bytes.data(), n), wire::Msg::Batch, got)) << "cut to " << n;
    wire::Bytes longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(decode(longer, wire::Msg::Batch, got)) << "trailing byte accepted";

    // What no batch may hold: the rest of a member's messages, a relay's kinds in a member's
    // batch (and the other way round), another batch, an empty part.
    const wire::Bytes despawn = wire::Encode(wire::Despawn{5});
    // Each row supplies the second part of a two-part batch. The name only labels a failure; what
    // the error text has to mention is worked out from the part's own first byte.
    struct Case {
        const char* name;
        // Which batch the part is put into: a member's own, or the one the server relays.
        wire::Msg kind;
        wire::Bytes part;
    } cases[] = {
        {"SetProperties", wire::Msg::Batch, wire::Encode(wire::SetProperties{{{"k", int32_t(1)}}})},
        {"State", wire::Msg::Batch, wire::Encode(wire::State{{{5, std::vector<uint8_t>{1}}}})},
        {"CallUnreliable", wire::Msg::Batch, Kept(wire::CallOut{5, "HUDDamage", {}, true})},
        {"RequestIds", wire::Msg::Batch, wire::EncodeRequestIds()},
        {"LeaveRoom", wire::Msg::Batch, wire::EncodeLeaveRoom()},
        {"RemoveMember", wire::Msg::Batch, wire::Encode(wire::RemoveMember{2})},
        {"CreateRoom", wire::Msg::Batch, wire::Encode(wire::CreateRoom{"r", 3, {}})},
        {"Spawned", wire::Msg::Batch, wire::Encode(wire::Spawned{5, 1, "Arrow", {}, {}})},
        {"Batch", wire::Msg::Batch, Batched(wire::Msg::Batch, {despawn, despawn})},
        {"Spawn", wire::Msg::BatchRelay, despawn},
        {"BatchRelay", wire::Msg::BatchRelay,
         Batched(wire::Msg::BatchRelay, {wire::Encode(wire::Despawned{1}), wire::Encode(wire::Despawned{2})})},
        {"IdGrant", wire::Msg::BatchRelay, wire::Encode(wire::IdGrant{1025, 1024})},
        {"empty", wire::Msg::Batch, {}},
    };
    for (const Case& c : cases) {
        Fmt f;
        // The frame is written by hand with a correct count and correct lengths, and its first
        // part is allowed, so the second part alone can cause the refusal.
        f.u8(unsigned(c.kind)).u16(2).part(despawn).part(c.part);
        // Index 5 is the first part's type byte, after one byte of type, two of count and two of
        // length. Despawn and Despawned both carry just a u32 id, so changing this one byte makes
        // a valid relay part.
        if (c.kind == wire::Msg::BatchRelay) f.b[5] = uint8_t(wire::Msg::Despawned);  // the first part a relay's own
        std::string why;
        EXPECT_FALSE(decode(f.b, c.kind, got, &why)) << c.name;
        // Pins the refusal to the check on kinds. A framing error would also return false and
        // would hide a kind that was wrongly let in.
        EXPECT_NE(why.find("a batch may not hold"), std::string::npos) << c.name << ": " << why;
        // An empty part has no type byte to look up, so the row with no bytes must be tested for
        // before part[0] is read.
        EXPECT_NE(why.find(c.part.empty() ? "empty" : wire::MsgName(wire::Msg(c.part[0]))), std::string::npos) << why;
    }
    // BatchOut sends a lone part bare, so a framed batch of one would be a second encoding of the
    // same message.
    EXPECT_FALSE(decode(Fmt{}.u8(13).u16(1).blob({7, 5, 0, 0, 0}).b, wire::Msg::Batch, got)) << "a batch of one";
    EXPECT_FALSE(decode(Fmt{}.u8(13).u16(0).b, wire::Msg::Batch, got)) << "an empty batch";
    EXPECT_FALSE(decode(Fmt{}.u8(13).u16(3).blob({7, 5, 0, 0, 0}).blob({7, 6, 0, 0, 0}).b, wire::Msg::Batch, got))
        << "fewer parts than counted";
    // The second part claims 40 bytes and has one.
    EXPECT_FALSE(decode(Fmt{}.u8(13).u16(2).blob({7, 5, 0, 0, 0}).u16(40).u8(7).b, wire::Msg::Batch, got))
        << "a part longer than the message";

    // A batch stops taking parts at its size: the rest goes in the next.
    wire::BatchOut out(wire::Msg::Batch);
    size_t taken = 0;
    while (out.Add(despawn, 64)) ++taken;
    // The frame takes 3 bytes and each Despawn 2 for its length plus 5: 61 / 7 gives 8 parts and
    // 59 bytes in all. A ninth would make 66, over the 64 allowed.
    EXPECT_EQ(taken, (64 - 3) / (2 + despawn.size()));
    EXPECT_LE(out.Bytes().size(), 64u);
    // Clearing has to give back the space as well, so that the same BatchOut can collect the next
    // batch.
    out.Clear();
    EXPECT_TRUE(out.Empty());
    EXPECT_TRUE(out.Add(despawn, 64));
}

TEST(NetState, FieldsAreReadInTheOrderWrittenAndATypeMismatchFails) {
    // An enum declared by the caller can be a field too, and is read back as that same enum type.
    enum class Element { Physic, Water, Fire };
    StateWriter w;
    w.Write(1.5f);
    w.Write(int32_t(7));
    w.Write(Element::Fire);
    w.Write(true);
    w.Write(Vector3{1, 2, 3});
    // In C++ a string literal converts to bool more readily than to std::string. Reading this
    // field back as a string shows that the text itself was written.
    w.Write("label");
    EXPECT_EQ(w.FieldCount(), 6u);

    // The 4 is the sender's actor, given beside the bytes and not found in them; Sender() hands it
    // back below.
    StateReader r(w.Bytes(), 4);
    EXPECT_EQ(r.Next<float>(), 1.5f);
    EXPECT_EQ(r.Next<int32_t>(), 7);
    EXPECT_EQ(r.Next<Element>(), Element::Fire);
    EXPECT_TRUE(r.Next<bool>());
    EXPECT_EQ(r.Next<Vector3>(), (Vector3{1, 2, 3}));
    EXPECT_EQ(r.Next<std::string>(), "label");
    // Both are needed: Ok says that no read failed, AtEnd that no field was left unread.
    EXPECT_TRUE(r.Ok() && r.AtEnd());
    EXPECT_EQ(r.Sender(), 4);
    float extra;
    EXPECT_FALSE(r.Read(extra)) << "past the last field";

    // A fresh reader on the same bytes, whose first field is the float 1.5, asked here for an
    // int32_t.
    StateReader wrong(w.Bytes(), 4);
    int32_t asInt = 0;
    EXPECT_FALSE(wrong.Read(asInt));
    EXPECT_NE(wrong.Error().find("float"), std::string::npos) << wrong.Error();
    float later;
    // The first field really is a float, yet this read must fail as well. Once a read has gone
    // wrong the position can no longer be relied on, and later fields would end up in the wrong
    // variables.
    EXPECT_FALSE(wrong.Read(later)) << "a failed read ends the tick";

    StateWriter huge;
    for (int i = 0; i < 10; ++i) huge.Write(std::string(200, 'x'));
    // Ten texts of 200 bytes come to 2000 bytes, more than one object's state may hold. The writer
    // keeps accepting calls and reports the overflow through this flag, to be asked once writing
    // is over.
    EXPECT_TRUE(huge.Overflowed());
}

// A transport that keeps what the logic sends, per peer, and on which lane the last went.
struct FakeTransport : ServerTransport {
    // Messages in the order they were sent, one list for each peer. Tests clear it before the step
    // they look at, so that an exact comparison covers that step alone.
    std::map<PeerId, std::vector<wire::Bytes>> sent;
    std::vector<PeerId> disconnected;
    // Lane of the latest Send, whoever it went to; this field and lastReliable mean something only
    // right after the step being tested.
    uint8_t lastChannel = 0;
    bool lastReliable = true;
    // One call may address several peers, and each gets its own copy. The span is only a view of
    // the sender's buffer, so keeping it in place of the bytes would tie the test to that buffer.
    void Send(std::span<const PeerId> to, uint8_t channel, bool reliable, std::span<const uint8_t> bytes) override {
        for (PeerId p : to) sent[p].emplace_back(bytes.begin(), bytes.end());
        lastChannel = channel;
        lastReliable = reliable;
    }
    // Only notes the request. RoomLogic gets no Disconnected call in return, so a test that wants
    // the peer gone must make that call itself.
    void Disconnect(PeerId peer) override { disconnected.push_back(peer); }
    // Lists the first byte of each message, with 0 for an empty one. Looking up a peer that was
    // sent nothing adds an empty list to the map, which is why this is not const.
    std::vector<wire::Msg> Types(PeerId p) {
        std::vector<wire::Msg> out;
        for (auto& b : sent[p]) out.push_back(static_cast<wire::Msg>(b.empty() ? 0 : b[0]));
        return out;
    }
};

TEST(NetServerRules, SenderIsTheConnectionAndMutatedMessagesReachNoOne) {
    FakeTransport t;
    RoomLogic logic(t, "app");
    // Stands for the connection: the peer number comes from here and is no part of the bytes,
    // which is what lets the server know who is speaking.
    auto send = [&](PeerId p, const wire::Bytes& b) { logic.Received(p, b, 0); };
    // Four peers connect but only three say hello, which leaves peer 4 as the one the server does
    // not know yet.
    for (PeerId p : {1u, 2u, 3u, 4u}) logic.Connected(p, 0);
    for (PeerId p : {1u, 2u, 3u}) send(p, wire::Encode(wire::Hello{limits::kProtocolVersion, "app", "cn"}));
    send(1, wire::Encode(wire::CreateRoom{"safe", 3, {}}));
    send(2, wire::Encode(wire::JoinRoom{"safe", {}}));
    // The room name is far from "safe" on purpose. Turning one into the other takes a new length
    // and four new letters, five bytes, while the mutations below flip three at most, so peer 3
    // cannot land in the safe room by chance.
    send(3, wire::Encode(wire::CreateRoom{"zz-other-zz", 3, {}}));
    send(1, wire::Encode(wire::Spawn{1, false, "Hero/Warrior", {}, {}}));
    // Shows that the room works before silence is tested in it; with a failed setup the later
    // checks for no messages would pass without proving anything.
    ASSERT_EQ(t.Types(2).back(), wire::Msg::Spawned);

    // A call relayed from peer 2 names peer 2's actor, whatever the bytes say; an unreliable
    // one is relayed as one, on the unreliable lane, with the same checks.
    for (bool unreliable : {false, true}) {
        SCOPED_TRACE(unreliable ? "unreliable" : "reliable");
        // Cleared on each pass, so that sent[1][0] below is this pass's relay.
        t.sent.clear();
        send(2, Kept(wire::CallOut{1, "BeAttack", std::vector<Value>{int32_t(1), 2.0f}, unreliable}));
        ASSERT_EQ(t.Types(1), (std::vector<wire::Msg>{unreliable ? wire::Msg::CallRelayUnreliable : wire::Msg::CallRelay}));
        EXPECT_EQ(t.lastReliable, !unreliable);
        EXPECT_EQ(t.lastChannel, unreliable ? wire::kChannelState : wire::kChannelReliable);
        wire::Reader r(t.sent[1][0]);
        wire::Msg type;
        wire::ReadType(r, type);
        wire::CallRelay relay;
        ASSERT_TRUE(wire::Decode(r, relay));
        // A CallOut has no field for the sender, so the 2 can only have been filled in by the
        // server from the connection.
        EXPECT_EQ(relay.sender, 2);
        EXPECT_EQ(relay.method, "BeAttack");
    }
    send(2, Kept(wire::CallOut{999, "HUDDamage", {}, true}));
    // The one message counted is the relay from the loop's last pass; the call on object 999 has
    // added nothing to it.
    EXPECT_EQ(t.sent[1].size(), 1u) << "a call on no object reaches no one";

    // Peer 3 (in another room) and peer 4 (never said hello) send mutations of every kind of
    // message, including ones that name the safe room's object.
    std::vector<wire::Bytes> samples = {
        wire::Encode(wire::Hello{limits::kProtocolVersion, "app", "cn"}),
        wire::Encode(wire::CreateRoom{"zz-other-zz", 3, {{"k", int32_t(1)}}}),
        wire::Encode(wire::JoinRoom{"zz-other-zz", {}}),
        wire::Encode(wire::SetProperties{{{"NetworkState", int32_t(3)}}}),
        wire::Encode(wire::Spawn{5000, false, "Hero/X", {}, {}}),
        wire::Encode(wire::Despawn{1}),
        wire::Encode(wire::Call{1, "ReduceHPRPC", {1.0f, true}}),
        Kept(wire::CallOut{1, "HUDDamage", std::vector<Value>{std::string("9"), 1.0f}, true}),
        wire::Encode(wire::State{{{1, std::vector<uint8_t>{3, 0, 0, 0x80, 0x3f}}}}),
        wire::EncodeRequestIds(),
        wire::EncodeLeaveRoom(),
        Batched(wire::Msg::Batch, {wire::Encode(wire::Despawn{1}), wire::Encode(wire::Call{1, "ReduceHPRPC", {1.0f}}),
                                   wire::Encode(wire::Spawn{5000, false, "Hero/X", {}, {}})}),
    };
    // With a fixed seed mt19937 gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    t.sent.clear();
    for (int i = 0; i < 200000; ++i) {
        wire::Bytes m = samples[rng() % samples.size()];
        // Between 0 and 3 flips, so about a quarter of the messages keep their bytes at this step.
        // Peer 4 can thus send a correct Hello, and intact messages after it.
        int flips = rng() % 4;
        // The XOR value lies between 1 and 255. Zero is left out because it would change nothing.
        for (int f = 0; f < flips; ++f) m[rng() % m.size()] ^= uint8_t(1 + rng() % 255);
        // One message in five gets a new length from 0 to three bytes more than it had, so the
        // server is also handed empty messages. This comes after the flips, which take a remainder
        // by the size and so need at least one byte.
        if (rng() % 5 == 0) m.resize(rng() % (m.size() + 4), uint8_t(rng()));
        send(i % 2 ? 3 : 4, m);
    }
    EXPECT_TRUE(t.sent[1].empty()) << "the safe room heard from a stranger";
    EXPECT_TRUE(t.sent[2].empty());
    // Proves that the run reached the server's refusals: silence in the safe room would mean
    // little if hardly anything had been dropped.
    EXPECT_GT(logic.Stats().dropped, 1000u);

    // The safe room still works, and its object is still there.
    send(2, wire::Encode(wire::Call{1, "Count", {int32_t(5)}}));
    // Exactly one message since the list was cleared before the mutations, so the object outlived
    // them and nothing else came in between.
    EXPECT_EQ(t.Types(1), (std::vector<wire::Msg>{wire::Msg::CallRelay}));
}

// Peers 1, 2 and 3 in room "r", joined in that order: actor 1 is the master.
void RoomOfThree(RoomLogic& logic) {
    // The time is fixed at 0, since the tests that use this room do not depend on the clock until
    // they tick it themselves.
    auto send = [&](PeerId p, const wire::Bytes& b) { logic.Received(p, b, 0); };
    for (PeerId p : {1u, 2u, 3u}) {
        logic.Connected(p, 0);
        send(p, wire::Encode(wire::Hello{limits::kProtocolVersion, "app", "cn"}));
    }
    // The order of these three requests gives out the actor numbers. The tests rely on it for the
    // id ranges, with 1 as the first id of actor 1 and 1025 as that of actor 2.
    send(1, wire::Encode(wire::CreateRoom{"r", 3, {}}));
    send(2, wire::Encode(wire::JoinRoom{"r", {}}));
    send(3, wire::Encode(wire::JoinRoom{"r", {}}));
}

// A member's batch is handled part by part as if each had come alone (the same checks, the
// same drops), and what it relays reaches the others as one batch, in order; a batch whose
// framing is broken reaches no one at all.
TEST(NetServerRules, ABatchIsCheckedPartByPartAndRelayedAsOne) {
    FakeTransport t;
    RoomLogic logic(t, "app");
    auto send = [&](PeerId p, const wire::Bytes& b) { logic.Received(p, b, 0); };
    RoomOfThree(logic);
    t.sent.clear();
    send(2, Batched(wire::Msg::Batch, {wire::Encode(wire::Spawn{1, false, "Hero/Stolen", {}, {}})}));  // actor 1's id
    EXPECT_TRUE(t.sent[1].empty() && t.sent[3].empty()) << "a batch of one is checked like the message alone";
    t.sent.clear();
    // Taken after the refused spawn above, so that the comparison below counts only what the next
    // batch adds.
    const uint64_t dropped = logic.Stats().dropped;
    // Of the six parts, the first two and the last are relayed. The spawn with id 2 and the
    // despawn of 7 count as dropped, and the call on 999 vanishes without being counted.
    send(2, Batched(wire::Msg::Batch, {
                                          wire::Encode(wire::Spawn{1025, false, "Arrow", {}, {}}),
                                          wire::Encode(wire::Call{1025, "GenHitEffect", {int32_t(1)}}),
                                          wire::Encode(wire::Spawn{2, false, "Stolen", {}, {}}),  // not its id
                                          wire::Encode(wire::Despawn{7}),                         // no such object
                                          wire::Encode(wire::Call{999, "Lost", {}}),  // destroyed meanwhile: silent
                                          wire::Encode(wire::Despawn{1025}),
                                      }));
    EXPECT_EQ(logic.Stats().dropped, dropped + 2);
    for (PeerId p : {1u, 3u}) {
        ASSERT_EQ(t.Types(p), (std::vector<wire::Msg>{wire::Msg::BatchRelay})) << "peer " << p;
        wire::Reader r(t.sent[p][0]);
        wire::Msg type;
        wire::ReadType(r, type);
        std::vector<std::span<const uint8_t>> parts;
        ASSERT_TRUE(wire::DecodeBatch(r, wire::Msg::BatchRelay, parts)) << r.Error();
        ASSERT_EQ(parts.size(), 3u);
        // Each part is a whole message with its own type byte, so each gets a Reader of its own.
        wire::Reader r0(parts[0]), r1(parts[1]), r2(parts[2]);
        wire::Spawned spawned;
        wire::CallRelay call;
        wire::Despawned gone;
        // ReadType has to run first, because Decode picks up right after the type byte.
        ASSERT_TRUE(wire::ReadType(r0, type) && wire::Decode(r0, spawned));
        ASSERT_TRUE(wire::ReadType(r1, type) && wire::Decode(r1, call));
        ASSERT_TRUE(wire::ReadType(r2, type) && wire::Decode(r2, gone));
        EXPECT_EQ(spawned.id, 1025u);
        EXPECT_EQ(spawned.owner, 2) << "the sender is the connection";
        EXPECT_EQ(call.sender, 2);
        EXPECT_EQ(call.method, "GenHitEffect");
        EXPECT_EQ(gone.id, 1025u);
    }
    EXPECT_TRUE(t.sent[2].empty()) << "the sender hears nothing of its own batch";

    // Broken framing: nothing of it is handled, and the room's objects are as they were.
    t.sent.clear();
    wire::Bytes good = Batched(wire::Msg::Batch, {wire::Encode(wire::Spawn{1026, false, "Arrow", {}, {}}),
                                                  wire::Encode(wire::Spawn{1027, false, "Arrow", {}, {}})});
    // The missing byte belongs to the second part; the first is still whole. A server that acted
    // on parts while still reading the frame would spawn object 1026 here.
    wire::Bytes cut(good.begin(), good.end() - 1);
    // Both inner parts are valid batches, so the nesting is the only thing to refuse.
    wire::Bytes inner = Batched(wire::Msg::Batch, {good, good});
    for (const wire::Bytes& bad : {cut, inner}) send(2, bad);
    EXPECT_TRUE(t.sent[1].empty() && t.sent[3].empty()) << "a broken batch reached the room";
    send(2, good);
    // BatchRelay means that both spawns went through. Had 1026 been used up earlier, only one
    // would be left to relay, and a single part travels without a batch.
    EXPECT_EQ(t.Types(1), (std::vector<wire::Msg>{wire::Msg::BatchRelay})) << "ids 1026 and 1027 were never spent";
}

TEST(NetServerRules, OnlyTheOwnerOrTheMasterControlsAnObject) {
    FakeTransport t;
    RoomLogic logic(t, "app");
    auto send = [&](PeerId p, const wire::Bytes& b) { logic.Received(p, b, 0); };
    RoomOfThree(logic);
    // Actor 1 (master, ids from 1) owns object 1 and room object 2; actor 2 has ids from 1025.
    send(1, wire::Encode(wire::Spawn{1, false, "A", {}, {}}));
    send(1, wire::Encode(wire::Spawn{2, true, "Room", {}, {}}));
    send(2, wire::Encode(wire::Spawn{3, false, "Stolen", {}, {}}));         // actor 1's id range
    send(2, wire::Encode(wire::Spawn{1026, true, "RoomToo", {}, {}}));      // not master
    send(2, wire::Encode(wire::Spawn{1025, false, "Hero/Mine", {}, {}}));   // fine
    send(2, wire::Encode(wire::Spawn{1027, false, "Hero/Bad", {}, {std::nanf(""), 0, 0, 1}}));  // not finite
    // Drops the messages of the setup, so that the counts below cover only the states and despawns
    // that follow.
    t.sent.clear();

    std::vector<uint8_t> st = {2, 1, 0, 0, 0};
    // Ownership is checked entry by entry: the entries for objects 1 and 2 are left out, while the
    // one for 1025 in the same message still goes on.
    send(2, wire::Encode(wire::State{{{1, st}, {2, st}, {1025, st}}}));
    send(2, wire::Encode(wire::Despawn{1}));
    send(2, wire::Encode(wire::Despawn{2}));
    // Only actor 2's own state got through, to actors 1 and 3.
    for (PeerId p : {1u, 3u}) {
        // One message for each listener also shows that both despawns were refused, as either
        // would have added a Despawned.
        ASSERT_EQ(t.sent[p].size(), 1u) << "peer " << p;
        wire::Reader r(t.sent[p][0]);
        wire::Msg type;
        wire::ReadType(r, type);
        wire::StateRelay relay;
        ASSERT_TRUE(wire::Decode(r, relay));
        ASSERT_EQ(relay.entries.size(), 1u);
        EXPECT_EQ(relay.entries[0].objectId, 1025u);
    }
    // The master leaves: actor 2 is master and may now run and destroy the room object.
    t.sent.clear();
    logic.Disconnected(1);
    // Only one Despawned: object 1 goes with its owner, while room object 2 stays for the next
    // master. The exact order is part of the check, with the new master named after the old one
    // has left.
    EXPECT_EQ(t.Types(2), (std::vector<wire::Msg>{wire::Msg::Despawned, wire::Msg::MemberLeft, wire::Msg::MasterChanged}));
    send(2, wire::Encode(wire::Despawn{2}));
    EXPECT_EQ(t.Types(3).back(), wire::Msg::Despawned);
    EXPECT_EQ(logic.RoomCount(), 1u);
    logic.Disconnected(2);
    logic.Disconnected(3);
    EXPECT_EQ(logic.RoomCount(), 0u) << "a room goes with its last member";

    // A peer that never says hello is sent away.
    logic.Connected(9, 0);
    // One second past the time allowed for a hello, counted from the connection at time 0.
    logic.Tick(RoomLogic::kHelloSeconds + 1);
    // The list holds peer 9 alone: peers 1 to 3 said hello, and the Disconnected calls above told
    // the logic about a loss without asking the transport to close anything.
    EXPECT_EQ(t.disconnected, (std::vector<PeerId>{9}));
}

// One member cannot fill its room: past its cap its spawns reach no one, are counted, and are
// told of in the log once a minute at most; what it gives back it may use again, and the
// other members keep spawning.
TEST(NetServerRules, AMemberHoldsAtMostItsCapOfObjects) {
    FakeTransport t;
    RoomLogic logic(t, "app");
    // Captured by reference in send, so moving this variable moves the server's clock for the
    // messages that follow.
    double now = 0;
    auto send = [&](PeerId p, const wire::Bytes& b) { logic.Received(p, b, now); };
    for (PeerId p : {1u, 2u}) {
        logic.Connected(p, 0);
        send(p, wire::Encode(wire::Hello{limits::kProtocolVersion, "app", "cn"}));
    }
    send(1, wire::Encode(wire::CreateRoom{"r", 3, {}}));
    send(2, wire::Encode(wire::JoinRoom{"r", {}}));
    std::vector<std::string> lines;
    // The sink is a plain function and cannot capture, so the vector travels as the user pointer.
    // Lines on other subjects are skipped, to keep the counts below exact.
    SetLogSink([](LogLevel, std::string_view line, void* user) {
        if (line.find("spawn refused") != std::string_view::npos)
            static_cast<std::vector<std::string>*>(user)->emplace_back(line);
    }, &lines);
    // Counts at peer 1, because a member is not sent its own spawns. The number only grows, since
    // a later despawn does not take back a message already delivered.
    auto spawnedAtHost = [&] {
        size_t n = 0;
        for (wire::Msg m : t.Types(1)) n += m == wire::Msg::Spawned;
        return n;
    };
    // Actor 2's first ids are 1025 on; a second block once it has spent as far as it asks.
    for (uint32_t id = 1025; id < 1025 + 600; ++id) send(2, wire::Encode(wire::Spawn{id, false, "Effect/X", {}, {}}));
    send(2, wire::EncodeRequestIds());
    ASSERT_EQ(t.Types(2).back(), wire::Msg::IdGrant);
    wire::IdGrant grant;
    {
        wire::Reader r(t.sent[2].back());
        wire::Msg type;
        wire::ReadType(r, type);
        ASSERT_TRUE(wire::Decode(r, grant));
    }
    // The unspent rest of the first block and then the start of the granted one. With blocks of
    // 1024 that is 424 + 100 = 524 more ids after the first 600.
    std::vector<uint32_t> ids;
    for (uint32_t id = 1025 + 600; id < 1025 + limits::kIdBlock; ++id) ids.push_back(id);
    for (uint32_t i = 0; i < 100; ++i) ids.push_back(grant.first + i);
    for (uint32_t id : ids) send(2, wire::Encode(wire::Spawn{id, false, "Effect/X", {}, {}}));
    EXPECT_EQ(spawnedAtHost(), limits::kMaxObjectsPerMember);
    // Everything sent minus what was let through, so each spawn past the cap is counted once.
    EXPECT_EQ(logic.Stats().spawnsOverCap, 600 + ids.size() - limits::kMaxObjectsPerMember);
    // Many refusals at the same moment, yet a single line in the log.
    EXPECT_EQ(lines.size(), 1u);

    now = 30;  // within the minute: counted, not logged
    send(2, wire::Encode(wire::Spawn{grant.first + 100, false, "Effect/X", {}, {}}));
    EXPECT_EQ(lines.size(), 1u);
    // Just over a minute after the first line, so the next refusal may be logged again.
    now = 61;
    send(2, wire::Encode(wire::Spawn{grant.first + 101, false, "Effect/X", {}, {}}));
    ASSERT_EQ(lines.size(), 2u);
    // The number takes in the refusal at time 30 as well as this one, so what happened during the
    // quiet minute still reaches the log.
    EXPECT_NE(lines[1].find("102 refused"), std::string::npos) << lines[1];

    // One given back makes room for one; the host spawns as before.
    send(2, wire::Encode(wire::Despawn{1025}));
    send(2, wire::Encode(wire::Spawn{grant.first + 102, false, "Effect/X", {}, {}}));
    send(2, wire::Encode(wire::Spawn{grant.first + 103, false, "Effect/X", {}, {}}));
    // Two spawns were tried for one free place, so the total goes up by exactly one.
    EXPECT_EQ(spawnedAtHost(), limits::kMaxObjectsPerMember + 1);
    // The cap belongs to a member and not to the room: actor 2 is full again, and actor 1 can
    // still spawn.
    send(1, wire::Encode(wire::Spawn{1, false, "Hero/Warrior", {}, {}}));
    EXPECT_EQ(t.Types(2).back(), wire::Msg::Spawned);

    // Refused spawns spend their ids too: once its newest block is spent as far as it asks, the
    // member gets the next one, though most of those spawns were refused (else it would run out
    // of ids for good).
    for (uint32_t id = grant.first + 104; id < grant.first + (limits::kIdBlock - limits::kIdLowWater) + 1; ++id)
        send(2, wire::Encode(wire::Spawn{id, false, "Effect/X", {}, {}}));
    // The loop's last id was grant.first + kIdBlock - kIdLowWater, which is how far a block must
    // be spent before the server grants another.
    send(2, wire::EncodeRequestIds());
    EXPECT_EQ(t.Types(2).back(), wire::Msg::IdGrant);
    // The sink points at the local vector, so it has to be taken out before the test ends; a later
    // log line would write into a destroyed object.
    SetLogSink(nullptr, nullptr);
}

TEST(NetSettings, DefaultsFileAndBadValues) {
    // A plain default object, with no file read and no shipped values applied.
    NetSettings d;
    EXPECT_EQ(d.address, "127.0.0.1");
    EXPECT_EQ(d.port, kDefaultPort);
    EXPECT_EQ(d.region, "cn");
    // The application id is a setting the game ships, not a value in the code.
    EXPECT_EQ(d.appId, "");
    const std::string game = NetSettings::Shipped().appId;
    EXPECT_EQ(game, "b1e9a7c0-34f6-4a2b-9c1e-d07f3b6e29a4");

    // The rows after the first hold a bad value or bad JSON and expect the starting values back.
    // 70000 does not fit in 16 bits and must not wrap round to 4464; [1, 2] is valid JSON but not
    // an object; in the cut-off text even the readable port 5000 is not taken.
    struct Case {
        const char* json;
        std::string address;
        uint16_t port;
        std::string appId;
    } cases[] = {
        {R"({"address": "10.0.0.5", "port": 4000, "appId": "other", "region": "eu"})", "10.0.0.5", 4000, "other"},
        {R"({"port": 70000})", "127.0.0.1", kDefaultPort, game},
        {R"({"port": "12x", "address": ""})", "127.0.0.1", kDefaultPort, game},
        {R"({"address": "host name"})", "127.0.0.1", kDefaultPort, game},
        {R"([1, 2])", "127.0.0.1", kDefaultPort, game},
        {R"({"port": 5000,)", "127.0.0.1", kDefaultPort, game},
    };
    for (const Case& c : cases) {
        // Parsing starts from the shipped settings, so a field that is absent or refused keeps its
        // shipped value, the application id among them.
        NetSettings s = NetSettings::Parse(c.json, "net.json", NetSettings::Shipped());
        EXPECT_EQ(s.address, c.address) << c.json;
        EXPECT_EQ(s.port, c.port) << c.json;
        EXPECT_EQ(s.appId, c.appId) << c.json;
    }

    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    auto dir = std::filesystem::temp_directory_path() / ("zarn-net-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The folder exists but has no net.json in it, which must give the defaults and not an error.
    NetSettings none = NetSettings::Load(dir.string());
    EXPECT_EQ(none.port, kDefaultPort) << "no file: defaults";
    EXPECT_EQ(none.appId, game) << "no file: the game's id";
    // The file sets only the address and port, so that the check on appId below shows the two
    // sources being merged.
    ASSERT_TRUE(WriteFileAtomic((dir / "net.json").string(), R"({"address": "192.168.1.20", "port": 39000})"));
    NetSettings s = NetSettings::Load(dir.string());
    EXPECT_EQ(s.address, "192.168.1.20");
    EXPECT_EQ(s.port, 39000);
    EXPECT_EQ(s.appId, game) << "the data folder's file keeps what it does not set";
    std::filesystem::remove_all(dir);
}

}  // namespace
