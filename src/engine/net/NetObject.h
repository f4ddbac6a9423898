#pragma once
// A network object as one member's copy sees it: id, owner, template name, the remote calls
// its behaviours answer, and the state stream its owner writes and its copies read. The net
// library knows nothing of engine objects: the object factory (RoomClient::SetObjectHooks)
// makes the local object and binds its calls and stream here.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/net/NetTypes.h"

namespace engine::net {

class RoomClient;

// How each C++ argument type maps to a wire type. Enums travel as 32-bit integers.
template <class T, class Enable = void>
struct ArgType;

#define ZARN_NET_ARG(CType, VType, Alt)                                  \
    template <>                                                          \
    struct ArgType<CType> {                                              \
        static constexpr ValueType type = ValueType::VType;              \
        static constexpr char code = Alt;                                \
        static Value To(const CType& v) { return Value(v); }             \
        static CType From(const Value& v) { return std::get<CType>(v); } \
    };
ZARN_NET_ARG(bool, Bool, 'b')
ZARN_NET_ARG(int32_t, Int, 'i')
ZARN_NET_ARG(float, Float, 'f')
ZARN_NET_ARG(double, Double, 'd')
ZARN_NET_ARG(std::string, String, 's')
ZARN_NET_ARG(Vector2, Vector2, '2')
ZARN_NET_ARG(Vector3, Vector3, '3')
ZARN_NET_ARG(Quaternion, Quaternion, 'q')
#undef ZARN_NET_ARG

template <class E>
struct ArgType<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr ValueType type = ValueType::Int;
    static constexpr char code = 'i';
    static Value To(E v) { return Value(static_cast<int32_t>(v)); }
    static E From(const Value& v) { return static_cast<E>(std::get<int32_t>(v)); }
};
template <>
struct ArgType<const char*> {
    static constexpr ValueType type = ValueType::String;
    static constexpr char code = 's';
    static Value To(const char* v) { return Value(std::string(v ? v : "")); }
};
template <>
struct ArgType<std::string_view> {
    static constexpr ValueType type = ValueType::String;
    static constexpr char code = 's';
    static Value To(std::string_view v) { return Value(std::string(v)); }
};
template <>
struct ArgType<char*> : ArgType<const char*> {};

// The overload key of a call: its name and the codes of its argument types, "SufferBlackHole(f)".
std::string CallKey(std::string_view method, std::span<const Value> args);
// The same into a string kept by the caller, so a frame of calls builds no new text.
void CallKeyInto(std::string& key, std::string_view method, std::span<const Value> args);
template <class... A>
std::string CallKeyOf(std::string_view method) {
    std::string key(method);
    key += '(';
    ((key += ArgType<std::decay_t<A>>::code), ...);
    key += ')';
    return key;
}

// What a receiver knows about the call it is running.
struct CallInfo {
    int sender = 0;       // actor number, as the server knows it (the local actor for a local run)
    bool local = false;   // true when the sender's own copy runs a call to All
    uint32_t objectId = 0;
    std::string_view method;
};

// Owner side of a state stream: fields are written in a fixed order each network tick.
class StateWriter {
public:
    void Write(bool v) { Put(Value(v)); }
    void Write(int32_t v) { Put(Value(v)); }
    void Write(float v) { Put(Value(v)); }
    void Write(double v) { Put(Value(v)); }
    void Write(std::string_view v) { Put(Value(std::string(v))); }
    void Write(const char* v) { Put(Value(std::string(v ? v : ""))); }
    void Write(Vector2 v) { Put(Value(v)); }
    void Write(Vector3 v) { Put(Value(v)); }
    void Write(Quaternion v) { Put(Value(v)); }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    void Write(E v) { Write(static_cast<int32_t>(v)); }

    // Empties the writer for another object, keeping its buffer.
    void Clear() {
        m_bytes.clear();
        m_fields = 0;
        m_overflow = false;
    }
    size_t FieldCount() const { return m_fields; }
    // True when the fields passed the payload limit; the tick's state of this object is dropped.
    bool Overflowed() const { return m_overflow; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    void Put(const Value& v);
    std::vector<uint8_t> m_bytes;
    size_t m_fields = 0;
    bool m_overflow = false;
};

// Copy side: fields are read in the order the owner wrote them. A read of the wrong type, or
// past the last field, fails, and every later read of this tick fails too.
class StateReader {
public:
    StateReader(std::span<const uint8_t> bytes, int sender) : m_bytes(bytes), m_sender(sender) {}

    bool Read(bool& v) { return Get(v); }
    bool Read(int32_t& v) { return Get(v); }
    bool Read(float& v) { return Get(v); }
    bool Read(double& v) { return Get(v); }
    bool Read(std::string& v) { return Get(v); }
    bool Read(Vector2& v) { return Get(v); }
    bool Read(Vector3& v) { return Get(v); }
    bool Read(Quaternion& v) { return Get(v); }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    bool Read(E& v) {
        int32_t i;
        if (!Get(i)) return false;
        v = static_cast<E>(i);
        return true;
    }
    // Reads the next field as T; T{} after a failure.
    template <class T>
    T Next() {
        T v{};
        Read(v);
        return v;
    }

    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    bool AtEnd() const { return m_pos == m_bytes.size(); }
    int Sender() const { return m_sender; }

private:
    template <class T>
    bool Get(T& out);
    bool NextValue(Value& v);
    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
    int m_sender;
    std::string m_error;
};

class NetObject : public std::enable_shared_from_this<NetObject> {
public:
    NetObject(RoomClient* client, uint32_t id, int owner, std::string templateName, Vector3 position,
              Quaternion rotation);
    NetObject(const NetObject&) = delete;
    NetObject& operator=(const NetObject&) = delete;

    uint32_t Id() const { return m_id; }
    // The owner's actor number; kRoomActor for a room object.
    int OwnerActor() const { return m_owner; }
    bool IsRoomObject() const { return m_owner == kRoomActor; }
    const std::string& TemplateName() const { return m_template; }
    Vector3 SpawnPosition() const { return m_position; }
    Quaternion SpawnRotation() const { return m_rotation; }
    // True on the copy that runs the object: its owner's, or the master's for a room object.
    bool IsMine() const;
    // False once the object is destroyed or its client left the room.
    bool IsAlive() const { return m_client != nullptr; }
    // A copy the client's copy filter refused: known, without a local object; its calls and
    // states reach nothing.
    bool IsRefused() const { return m_refused; }

    // Registers the receiver of a remote call. `fn` takes, optionally, a `const CallInfo&`
    // first, then the call's arguments (bool, int32_t, float, double, std::string, Vector2,
    // Vector3, Quaternion, enums); calls of one name with other argument types are other
    // overloads. Registering the same overload again replaces it.
    template <class F>
    void Bind(std::string_view method, F fn);
    void Unbind(std::string_view method);
    bool HasReceiver(const std::string& key) const { return m_receivers.count(key) != 0; }

    // The owner's writer runs each network tick; a writer that writes no field sends nothing.
    void SetStateWriter(std::function<void(StateWriter&)> fn) { m_writer = std::move(fn); }
    // The copies' reader runs for each received state.
    void SetStateReader(std::function<void(StateReader&)> fn) { m_reader = std::move(fn); }
    // Drops every receiver, the writer and the reader: for when the local object they were
    // bound to is gone while the network object lives on.
    void ClearHandlers() {
        m_receivers.clear();
        m_writer = nullptr;
        m_reader = nullptr;
    }

    // Whatever the engine keeps with its copy (a weak handle to the local object).
    std::any userData;

private:
    friend class RoomClient;
    using Receiver = std::function<void(const CallInfo&, std::span<const Value>)>;

    RoomClient* m_client;
    uint32_t m_id;
    int m_owner;
    std::string m_template;
    Vector3 m_position;
    Quaternion m_rotation;
    // Shared, so a call holds its receiver (which may rebind itself) without copying it.
    std::unordered_map<std::string, std::shared_ptr<Receiver>> m_receivers;
    std::function<void(StateWriter&)> m_writer;
    std::function<void(StateReader&)> m_reader;
    bool m_readFailLogged = false;
    bool m_refused = false;
};

// ---- templates ----------------------------------------------------------------------------

namespace detail {
template <class F>
struct FnTraits : FnTraits<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> { using Args = std::tuple<A...>; };
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> { using Args = std::tuple<A...>; };
template <class R, class... A>
struct FnTraits<R (*)(A...)> { using Args = std::tuple<A...>; };
template <class R, class... A>
struct FnTraits<R(A...)> { using Args = std::tuple<A...>; };

template <class Tuple>
struct Binder;
template <class... A>
struct Binder<std::tuple<A...>> {
    template <class F>
    static std::pair<std::string, std::function<void(const CallInfo&, std::span<const Value>)>> Make(
        std::string_view method, F fn) {
        return {CallKeyOf<A...>(method), [fn = std::move(fn)](const CallInfo&, std::span<const Value> args) mutable {
                    Invoke(fn, args, std::index_sequence_for<A...>{});
                }};
    }
    template <class F, size_t... I>
    static void Invoke(F& fn, [[maybe_unused]] std::span<const Value> args, std::index_sequence<I...>) {
        fn(ArgType<std::decay_t<A>>::From(args[I])...);
    }
};
template <class... A>
struct Binder<std::tuple<const CallInfo&, A...>> {
    template <class F>
    static std::pair<std::string, std::function<void(const CallInfo&, std::span<const Value>)>> Make(
        std::string_view method, F fn) {
        return {CallKeyOf<A...>(method), [fn = std::move(fn)](const CallInfo& info, std::span<const Value> args) mutable {
                    Invoke(fn, info, args, std::index_sequence_for<A...>{});
                }};
    }
    template <class F, size_t... I>
    static void Invoke(F& fn, const CallInfo& info, [[maybe_unused]] std::span<const Value> args, std::index_sequence<I...>) {
        fn(info, ArgType<std::decay_t<A>>::From(args[I])...);
    }
};
}  // namespace detail

template <class F>
void NetObject::Bind(std::string_view method, F fn) {
    using Args = typename detail::FnTraits<std::decay_t<F>>::Args;
    auto [key, receiver] = detail::Binder<Args>::Make(method, std::move(fn));
    m_receivers[std::move(key)] = std::make_shared<Receiver>(std::move(receiver));
}

}  // namespace engine::net
