/*
 * Runs the client side of a room session over ENet: connecting, entering a room, then exchanging
 * objects, calls and states. Service drives it once per frame: it delivers queued notices, sends
 * the waiting reliable batch and the due states, then feeds incoming packets to Handle, which
 * updates the member list, object map and id blocks and tells the listeners. m_state decides what
 * is accepted: Connecting, Handshaking, Ready, Joining, InRoom, and back to Idle through Teardown.
 * Hooks, listeners and receivers may call back into the client at almost any point, so shared
 * state is changed or copied before they run.
 */
#include "engine/net/RoomClient.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/net/EnetInit.h"
#include "engine/net/Wire.h"
#include "engine/resources/Resources.h"

namespace engine::net {

namespace detail {
// The outcome of the first call is kept for the life of the process: after a failure, later calls
// return false without trying again.
bool EnsureEnet() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (!ok) LogError("[net] ENet could not be initialised");
    });
    return ok;
}

// The last argument is the throttle's deceleration. At 0, ENet no longer lowers the share of
// unreliable packets it lets through when round trips get slower, so state batches are not thinned
// out on a jittery link. It needs a live peer, which is why it runs once the connection is up.
void KeepUnreliableTraffic(ENetPeer* peer) {
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
    peer->packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;  // what the handshake took off
}

// The steady clock does not jump when the system time is changed, so deadlines and send ticks can
// be compared with plain subtraction. The values have no meaning outside this process.
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace detail

namespace {

// A state batch stays within one datagram.
constexpr size_t kStateBatchBytes = 1100;
// A frame's reliable batch: what the server takes in one message.
constexpr size_t kReliableBatchBytes = limits::kMaxClientMessage;

// Instantiate uses these to refuse NaN and infinite components before they are sent to the other
// members or reach a local transform.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

std::string Describe(const NetObject& o) { return "\"" + o.TemplateName() + "\" #" + std::to_string(o.Id()); }

}  // namespace

RoomClient::RoomClient() = default;

// Ends the connection without hooks or listeners: no destroy hook runs and nobody is notified.
// Game code may still hold shared pointers to network objects, so their back pointer is cleared,
// or they would keep pointing at a client that no longer exists.
RoomClient::~RoomClient() {
    if (m_host) {
        if (m_peer && m_state != State::Connecting) enet_peer_disconnect_now(m_peer, 0);
        enet_host_flush(m_host);
        enet_host_destroy(m_host);
    }
    for (Closing& c : m_closing) enet_host_destroy(c.host);
    for (auto& [id, obj] : m_objects) obj->m_client = nullptr;
}

namespace {
std::unique_ptr<RoomClient> g_main;
// Each test case meets a fresh main client; the frame hooks that served the old one are
// cleared before it closes.
const bool kFreshMain = (Statics::OnReset([] { g_main.reset(); }), true);
}  // namespace

// Created on first use and hooked into the frame at the same moment. The hooks hold a reference to
// the client, so they must not run after g_main is reset.
RoomClient& RoomClient::Main() {
    if (!g_main) {
        g_main = std::make_unique<RoomClient>();
        AttachToApp(*g_main);
    }
    return *g_main;
}

// The rate is clamped to 1 to 60 ticks a second: 20 gives an interval of 0.05 s, and 0 is treated
// as 1, which also keeps the division away from zero.
void RoomClient::SetSendRate(int perSecond) { m_tickInterval = 1.0 / std::clamp(perSecond, 1, 60); }

// ---- connection ---------------------------------------------------------------------------

bool RoomClient::Connect(const NetSettings& s) {
    // The timeout must be stored before the other overload runs, because that one reads it for
    // ENet's own limits and for the handshake deadline.
    m_timeoutMs = s.timeoutMs;
    SetSendRate(s.sendRate);
    return Connect(s.address, s.port, s.appId, s.region);
}

// Only starts the connection. True means an attempt is under way; the result reaches the listeners
// later, as OnServiceConnected after the server's Welcome or as OnServiceDisconnected.
bool RoomClient::Connect(const std::string& address, uint16_t port, const std::string& appId,
                         const std::string& region) {
    if (m_state != State::Idle) {
        LogWarning("[net] Connect while already connected or connecting");
        return false;
    }
    // The notice is queued, not emitted, so listeners never run inside the caller's Connect. A
    // caller therefore gets both false and, at the next delivery, OnServiceDisconnected. The check
    // above for a connection already in use returns false with no notice, since that connection
    // goes on.
    auto fail = [this](NetError code, std::string msg) {
        LogWarning("[net] cannot connect: " + msg);
        Queue([this, code, msg] { Emit([&](RoomListener& l) { l.OnServiceDisconnected(code, msg); }); });
        return false;
    };
    if (!IsValidName(appId, limits::kMaxAppId)) return fail(NetError::InvalidRequest, "bad application id");
    if (!IsValidName(region, limits::kMaxRegion)) return fail(NetError::InvalidRequest, "bad region");
    if (!detail::EnsureEnet()) return fail(NetError::CannotConnect, "network library unavailable");
    ENetAddress addr{};
    if (address.empty() || enet_address_set_host(&addr, address.c_str()) != 0)
        return fail(NetError::CannotConnect, "unknown server address \"" + address + "\"");
    addr.port = port;
    m_host = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0);
    if (!m_host) return fail(NetError::CannotConnect, "cannot open a network socket");
    // Caps what ENet will accept as one incoming packet, so an oversized length is refused before
    // memory is set aside for it.
    m_host->maximumPacketSize = limits::kMaxServerMessage;
    m_peer = enet_host_connect(m_host, &addr, wire::kChannelCount, 0);
    if (!m_peer) {
        enet_host_destroy(m_host);
        m_host = nullptr;
        return fail(NetError::CannotConnect, "cannot start the connection");
    }
    // ENet's own limit gets the same time as ours, never under half a second. The deadline below
    // adds another half second so that ENet normally reports the failure first: 5000 ms gives a
    // deadline 5.5 s away, and 200 ms is raised to 500 and gives 1.0 s.
    enet_uint32 t = static_cast<enet_uint32>(std::max(500, m_timeoutMs));
    enet_peer_timeout(m_peer, ENET_PEER_TIMEOUT_LIMIT, t, t);
    m_appId = appId;
    m_region = region;
    m_state = State::Connecting;
    m_deadline = detail::NowSeconds() + t / 1000.0 + 0.5;
    return true;
}

// Once the transport is up, the host is not destroyed here but moved to m_closing with one second
// to live, where PumpClosing keeps serving it so the server can acknowledge the disconnect. A host
// that is still connecting has nobody to tell and goes at once.
void RoomClient::Disconnect() {
    if (m_state == State::Idle) return;
    if (m_host) {
        if (m_peer && m_state != State::Connecting) {
            FlushBatch();
            enet_peer_disconnect(m_peer, 0);
            enet_host_flush(m_host);
            m_closing.push_back({m_host, detail::NowSeconds() + 1.0});
        } else {
            enet_host_destroy(m_host);
        }
    }
    // Cleared before Teardown because the destroy hooks it runs may try to send; without a peer,
    // Send simply returns.
    m_host = nullptr;
    m_peer = nullptr;
    // The caller asked for this, so the notice is queued and reaches the listeners from a later
    // DeliverPending, not from inside the call.
    Teardown(NetError::ClientDisconnect, ErrorText(NetError::ClientDisconnect), false);
}

bool RoomClient::IsConnected() const { return m_state != State::Idle && m_state != State::Connecting; }

bool RoomClient::IsReady() const {
    return m_state == State::Ready || m_state == State::Joining || m_state == State::InRoom;
}

// The transport being up does not make the client ready. The hello names the protocol version,
// application and region, and the state stays Handshaking until Welcome arrives. The state must
// change before Send, which discards everything while Connecting. The deadline starts afresh, so
// connecting and handshaking each get their own time.
void RoomClient::OnTransportUp() {
    if (m_state != State::Connecting) return;
    detail::KeepUnreliableTraffic(m_peer);
    m_state = State::Handshaking;
    m_deadline = detail::NowSeconds() + std::max(500, m_timeoutMs) / 1000.0;
    Send(wire::Encode(wire::Hello{limits::kProtocolVersion, m_appId, m_region}), true);
}

void RoomClient::OnTransportDown() {
    // Read before Teardown sets the state to Idle: a drop while connecting means the server was
    // never reached, and a later one means it went away.
    NetError cause = m_state == State::Connecting ? NetError::CannotConnect : NetError::ServerGone;
    if (m_host) enet_host_destroy(m_host);
    m_host = nullptr;
    m_peer = nullptr;
    LogWarning(std::string("[net] ") + ErrorText(cause));
    Teardown(cause, ErrorText(cause), true);
}

// Shared end of every lost, refused or closed connection. The state is Idle before listeners are
// told, so a listener may call Connect from OnServiceDisconnected. m_localProps is left alone and
// goes out with the next create or join request.
void RoomClient::Teardown(NetError cause, const std::string& message, bool notifyNow) {
    ClearRoom();
    m_state = State::Idle;
    m_unsentProps.clear();
    m_staleReplies = 0;
    m_deadline = 0;
    auto notify = [this, cause, message] {
        Emit([&](RoomListener& l) { l.OnServiceDisconnected(cause, message); });
    };
    if (notifyNow) notify();
    else Queue(notify);
}

void RoomClient::ClearRoom() {
    // The map is emptied before any hook runs. A hook that calls Destroy on one of these objects
    // then finds no entry and gets false, and nothing can alter the container being walked.
    // Objects go in reverse map order.
    auto objects = std::move(m_objects);
    m_objects.clear();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        NetObject& obj = *it->second;
        if (m_hooks.destroy) {
            try {
                m_hooks.destroy(obj);
            } catch (const std::exception& e) {
                LogError("[net] destroying " + Describe(obj) + ": " + e.what());
            } catch (...) {
                LogError("[net] destroying " + Describe(obj) + " failed");
            }
        }
        // Cleared only after the hook, which can therefore still ask about ownership. From here
        // on, a shared pointer held by game code refers to a dead object, and CallValues and
        // Destroy refuse it.
        obj.m_client = nullptr;
    }
    m_members.clear();
    m_roomName.clear();
    m_maxPlayers = 0;
    m_localActor = 0;
    m_masterActor = 0;
    m_idBlocks.clear();
    m_idsRequested = false;
    m_batch.Clear();  // what the room did not get is of no use to the next one
}

// Covers only the two states that wait for the server to answer; Welcome sets the deadline to 0,
// which turns the check off. In Handshaking the server already knows this peer, so it is sent a
// disconnect and the host is parked as in Disconnect.
void RoomClient::CheckDeadlines(double now) {
    if ((m_state != State::Connecting && m_state != State::Handshaking) || m_deadline <= 0 || now < m_deadline) return;
    if (m_host) {
        if (m_state == State::Handshaking && m_peer) {
            enet_peer_disconnect(m_peer, 0);
            enet_host_flush(m_host);
            m_closing.push_back({m_host, now + 1.0});
        } else {
            enet_host_destroy(m_host);
        }
    }
    m_host = nullptr;
    m_peer = nullptr;
    LogWarning("[net] the server did not answer in time");
    Teardown(NetError::CannotConnect, ErrorText(NetError::CannotConnect), true);
}

// Serves the parked hosts without waiting, until the server confirms the disconnect or the
// deadline passes. Packets that still arrive are destroyed unread, since ENet hands their
// ownership to the receiver.
void RoomClient::PumpClosing(double now) {
    for (size_t i = 0; i < m_closing.size();) {
        ENetHost* h = m_closing[i].host;
        bool done = now > m_closing[i].deadline;
        ENetEvent ev;
        while (!done && enet_host_service(h, &ev, 0) > 0) {
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
            else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) done = true;
        }
        if (done) {
            enet_host_destroy(h);
            // The next entry moves into slot i, so the index advances only when nothing was
            // erased.
            m_closing.erase(m_closing.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

// ---- rooms ------------------------------------------------------------------------------------

bool RoomClient::CreateRoom(const std::string& name, int maxPlayers) {
    if (m_state != State::Ready) {
        LogWarning("[net] CreateRoom needs a ready connection outside a room");
        return false;
    }
    auto failLater = [this](std::string msg) {
        Queue([this, msg] { Emit([&](RoomListener& l) { l.OnCreateRoomFailed(NetError::InvalidRequest, msg); }); });
        return true;
    };
    if (!IsValidName(name, limits::kMaxRoomName))
        return failLater("room name must be 1 to " + std::to_string(limits::kMaxRoomName) + " bytes of text");
    // The range has to be checked before the cast to one byte below: 257 would otherwise go out as
    // 1.
    if (maxPlayers < 1 || maxPlayers > limits::kMaxPlayersPerRoom)
        return failLater("player limit must be 1 to " + std::to_string(limits::kMaxPlayersPerRoom));
    Send(wire::Encode(wire::CreateRoom{name, static_cast<uint8_t>(maxPlayers), m_localProps}), true);
    m_state = State::Joining;
    return true;
}

// Follows the contract of CreateRoom: false only when the client is not in Ready, while a bad name
// returns true and is reported later through OnJoinRoomFailed.
bool RoomClient::JoinRoom(const std::string& name) {
    if (m_state != State::Ready) {
        LogWarning("[net] JoinRoom needs a ready connection outside a room");
        return false;
    }
    if (!IsValidName(name, limits::kMaxRoomName)) {
        std::string msg = "room name must be 1 to " + std::to_string(limits::kMaxRoomName) + " bytes of text";
        Queue([this, msg] { Emit([&](RoomListener& l) { l.OnJoinRoomFailed(NetError::InvalidRequest, msg); }); });
        return true;
    }
    Send(wire::Encode(wire::JoinRoom{name, m_localProps}), true);
    m_state = State::Joining;
    return true;
}

bool RoomClient::LeaveRoom() {
    if (m_state != State::InRoom && m_state != State::Joining) return false;
    if (m_state == State::Joining) ++m_staleReplies;  // the answer to that request is on its way
    // Must come before ClearRoom, which empties the batch. A message that may not be batched makes
    // Send flush the waiting calls ahead of it; if the leave message ever became batchable,
    // ClearRoom would throw it away unsent.
    Send(wire::EncodeLeaveRoom(), true);
    ClearRoom();
    m_unsentProps.clear();
    m_state = State::Ready;
    return true;
}

// Only asks the server. The member stays in the list until MemberLeft arrives, so true means that
// the request was made, not that the member is gone.
bool RoomClient::RemoveMember(int actor) {
    if (!IsMasterClient() || actor == m_localActor || !FindMember(actor)) return false;
    Send(wire::Encode(wire::RemoveMember{actor}), true);
    return true;
}

// The pointers refer to elements of m_members and must not be kept: a member joining or leaving,
// or the room being left, can invalidate them.
std::vector<const Member*> RoomClient::OtherMembers() const {
    std::vector<const Member*> out;
    for (const Member& m : m_members)
        if (!m.isLocal) out.push_back(&m);
    return out;
}

const Member* RoomClient::FindMember(int actor) const {
    for (const Member& m : m_members)
        if (m.actor == actor) return &m;
    return nullptr;
}

Member* RoomClient::FindMemberMut(int actor) {
    for (Member& m : m_members)
        if (m.actor == actor) return &m;
    return nullptr;
}

bool RoomClient::SetLocalProperties(const Properties& changes) {
    // The whole merged set is checked, not just the changes, because together they may break a
    // limit that each keeps alone. On failure nothing has changed. With {a:1} stored and {b:2}
    // passed in, {a:1, b:2} is checked and kept, but only {b:2} is sent.
    Properties merged = m_localProps;
    for (const auto& [k, v] : changes) merged[k] = v;
    std::string why;
    if (!wire::CheckProps(merged, &why)) {
        LogWarning("[net] properties not set: " + why);
        return false;
    }
    m_localProps = std::move(merged);
    if (m_state == State::InRoom) {
        Send(wire::Encode(wire::SetProperties{changes}), true);
        if (Member* me = FindMemberMut(m_localActor))
            for (const auto& [k, v] : changes) me->properties[k] = v;
        int actor = m_localActor;
        // The notice runs later, when the client may have left or entered another room under a
        // different actor number, so both are checked again. Listeners get a copy because they may
        // change the member list.
        Queue([this, actor, changes] {
            if (!InRoom() || m_localActor != actor) return;
            if (const Member* me = FindMember(actor)) {
                Member copy = *me;
                Emit([&](RoomListener& l) { l.OnMemberPropertiesChanged(copy, changes); });
            }
        });
    } else if (m_state == State::Joining) {
        // The join request has already left with the older properties. These changes wait here and
        // are sent when RoomEntered arrives. Outside a room nothing needs to wait, since the next
        // request carries all of m_localProps.
        for (const auto& [k, v] : changes) m_unsentProps[k] = v;
    }
    return true;
}

// ---- network objects ------------------------------------------------------------------------

bool RoomClient::IsMine(const NetObject& o) const {
    if (o.m_client != this || !InRoom()) return false;
    return o.m_owner == m_localActor || (o.m_owner == kRoomActor && m_masterActor == m_localActor);
}

// Each block is a pair of next id and ids left. A block {100, 2} gives 100, then 101, and is then
// skipped in favour of the next one. 0 means that no id is left, which is why the server's blocks
// may not start at 0.
uint32_t RoomClient::TakeId() {
    while (!m_idBlocks.empty() && m_idBlocks.front().second == 0) m_idBlocks.pop_front();
    if (m_idBlocks.empty()) return 0;
    auto& block = m_idBlocks.front();
    uint32_t id = block.first++;
    --block.second;
    ++m_idsTaken;
    return id;
}

// Counts the ids left over all blocks and asks while some remain, so that Instantiate need not
// wait for a round trip. m_idsRequested keeps the calls made each frame from repeating a request
// that is still being answered.
void RoomClient::RequestIdsIfLow() {
    uint64_t left = 0;
    for (auto& b : m_idBlocks) left += b.second;
    if (left >= limits::kIdLowWater) return;
    // An answer that does not come (a request the server refused, or the room's traffic
    // lost) must not leave the member without ids for good: it asks again.
    const double now = detail::NowSeconds();
    if (m_idsRequested && now < m_idsAskedAt + kIdRequestSeconds) return;
    Send(wire::EncodeRequestIds(), true);
    m_idsRequested = true;
    m_idsAskedAt = now;
}

// Creates the object locally at once, without waiting for the server, using an id granted in
// advance. Returns null when refused, when no id is left, when the create hook fails, or when the
// hook itself destroyed the object or left the room.
std::shared_ptr<NetObject> RoomClient::Instantiate(const std::string& templateName, Vector3 position,
                                                   Quaternion rotation, bool roomObject) {
    if (!InRoom()) {
        LogWarning("[net] Instantiate \"" + templateName + "\" outside a room");
        return nullptr;
    }
    if (roomObject && !IsMasterClient()) {
        LogWarning("[net] only the master client creates room objects (\"" + templateName + "\")");
        return nullptr;
    }
    if (templateName.size() > limits::kMaxTemplateName || !Resources::IsSafePath(templateName)) {
        LogWarning("[net] refused network template name \"" + templateName.substr(0, 160) + "\"");
        return nullptr;
    }
    if (!Finite(position) || !Finite(rotation)) {
        LogWarning("[net] Instantiate \"" + templateName + "\" at a position or rotation that is not finite");
        return nullptr;
    }
    // Taken only after all the checks, so a refused call uses up no id. The request that follows
    // comes before the test for 0, so running dry also asks for more.
    uint32_t id = TakeId();
    RequestIdsIfLow();
    if (id == 0) {
        // Every shot of a crowded frame would say so: the lines are counted past the first.
        Limited(m_noIdLogs, "no network object ids left for \"" + templateName + "\"", true);
        return nullptr;
    }
    auto obj = std::make_shared<NetObject>(this, id, roomObject ? kRoomActor : m_localActor, templateName, position,
                                           rotation);
    // The order matters. The object is in the map before the hook runs, because the hook may look
    // it up with Find, as the template hook does for its NetView. The spawn is sent first too, so
    // calls the hook makes on the object follow it in the reliable stream.
    m_objects[id] = obj;
    Send(wire::EncodeKept(wire::Spawn{id, roomObject, templateName, position, rotation}), true);
    bool made = true;
    if (m_hooks.create) {
        try {
            made = m_hooks.create(*obj, true);
        } catch (const std::exception& e) {
            LogError("[net] creating " + Describe(*obj) + ": " + e.what());
            made = false;
        } catch (...) {
            made = false;
        }
    }
    if (!obj->IsAlive()) return nullptr;  // the factory destroyed it or left the room
    if (!made) {
        LogWarning("[net] no local object for " + Describe(*obj) + "; network object withdrawn");
        // The others have been told of the object already, so it is taken back with a despawn. It
        // is erased directly, not through RemoveObject, so the destroy hook does not run for an
        // object whose creation failed.
        Send(wire::EncodeKept(wire::Despawn{id}), true);
        m_objects.erase(id);
        obj->m_client = nullptr;
        return nullptr;
    }
    return obj;
}

bool RoomClient::Destroy(NetObject& object) {
    // The map test also covers an object already being removed: RemoveObject and ClearRoom take it
    // out before its destroy hook runs, so a Destroy from within the hook ends here and sends no
    // second despawn.
    if (object.m_client != this || !m_objects.count(object.Id())) return false;
    if (!IsMine(object)) {
        LogWarning("[net] only the owner may destroy " + Describe(object));
        return false;
    }
    Send(wire::EncodeKept(wire::Despawn{object.Id()}), true);
    RemoveObject(object.Id());
    return true;
}

// Used for our own destroys and for those relayed by the server; an unknown id is ignored. The
// local shared pointer keeps the object alive through the hook after its map entry is gone.
void RoomClient::RemoveObject(uint32_t id) {
    auto it = m_objects.find(id);
    if (it == m_objects.end()) return;
    std::shared_ptr<NetObject> obj = it->second;
    m_objects.erase(it);
    if (m_hooks.destroy) {
        try {
            m_hooks.destroy(*obj);
        } catch (const std::exception& e) {
            LogError("[net] destroying " + Describe(*obj) + ": " + e.what());
        } catch (...) {
            LogError("[net] destroying " + Describe(*obj) + " failed");
        }
    }
    obj->m_client = nullptr;
}

std::shared_ptr<NetObject> RoomClient::Find(uint32_t id) const {
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second;
}

// ---- remote calls ---------------------------------------------------------------------------

bool RoomClient::CallValues(NetObject& object, std::string_view method, Target target, std::span<const Value> args,
                            Delivery delivery) {
    if (!InRoom() || object.m_client != this) {
        LogWarning("[net] remote call \"" + std::string(method) + "\" outside a room or on a dead object");
        return false;
    }
    std::string why;
    // The name is tested first, and only CheckArgs fills in the reason, so an empty reason below
    // means that the name was at fault.
    if (!IsValidName(method, limits::kMaxMethodName) || !wire::CheckArgs(args, &why)) {
        LogWarning("[net] remote call \"" + std::string(method.substr(0, 80)) + "\" refused: " +
                   (why.empty() ? "bad method name" : why));
        return false;
    }
    const uint32_t id = object.Id();
    const bool unreliable = delivery == Delivery::Unreliable;
    // A reliable call may wait in the batch until the next flush, while an unreliable one goes to
    // ENet at once. An unreliable call can therefore overtake a reliable one made just before it.
    Send(wire::EncodeKept(wire::CallOut{id, method, args, unreliable}), !unreliable);
    if (target == Target::All) {
        CallInfo info{m_localActor, true, id, method};
        // Held while the receiver runs (it may destroy the object); the client made it shared
        // and still knows it (checked above).
        std::shared_ptr<NetObject> hold = object.shared_from_this();
        RunReceiver(*hold, info, args);
    }
    return true;
}

// Shared by local and relayed calls. The lookup key is built from the arguments as well as the
// name, so a known method called with arguments that do not match counts as having no receiver.
// Exceptions stop here, so a failing receiver cannot break the frame or the rest of a batch.
void RoomClient::RunReceiver(NetObject& object, const CallInfo& info, std::span<const Value> args) {
    if (object.m_refused) return;  // the filter counted it
    thread_local std::string key;  // kept; a receiver's own calls reuse it, so the logs below build theirs again
    CallKeyInto(key, info.method, args);
    auto it = object.m_receivers.find(key);
    if (it == object.m_receivers.end()) {
        Drop("no receiver " + key + " on " + Describe(object));
        return;
    }
    std::shared_ptr<NetObject::Receiver> fn = it->second;  // the receiver may rebind itself
    try {
        (*fn)(info, args);
    } catch (const std::exception& e) {
        LogError("[net] remote call " + CallKey(info.method, args) + " on " + Describe(object) + ": " + e.what());
    } catch (...) {
        LogError("[net] remote call " + CallKey(info.method, args) + " on " + Describe(object) + " failed");
    }
}

// ---- frame ------------------------------------------------------------------------------------

void RoomClient::AddListener(RoomListener* l) {
    if (l && std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end()) m_listeners.push_back(l);
}

void RoomClient::RemoveListener(RoomListener* l) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

// Calls f for each listener in a copy of the list, since a listener may add or remove others. One
// that was removed meanwhile is skipped by the search in the live list, as it may no longer exist;
// one that was added first hears of the next event. A throwing listener does not keep the rest
// from being told.
template <class F>
void RoomClient::Emit(F&& f) {
    auto snapshot = m_listeners;
    for (RoomListener* l : snapshot) {
        if (std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end()) continue;
        try {
            f(*l);
        } catch (const std::exception& e) {
            LogError(std::string("[net] room listener failed: ") + e.what());
        } catch (...) {
            LogError("[net] room listener failed");
        }
    }
}

// The queue is moved out before it runs, because a callback may queue more. The outer loop
// delivers those as well, so a callback that queues itself again each time would never let this
// return.
void RoomClient::DeliverPending() {
    while (!m_pending.empty()) {
        auto batch = std::move(m_pending);
        m_pending.clear();
        for (auto& f : batch) f();
    }
}

// One frame of network work. The calls and states of the game go out first, so that the socket
// round below carries them; then what arrived is handled and the answers are flushed. Nothing is
// received, timed out or delivered unless this is called regularly.
void RoomClient::Service(int waitMs) {
    DeliverPending();
    // The calls made since the last frame, then the states, so they leave together.
    FlushBatch();
    if (InRoom()) SendStates(detail::NowSeconds());
    ENetEvent ev;
    enet_uint32 wait = static_cast<enet_uint32>(std::max(0, waitMs));
    // One socket round, then whatever else it brought in, then one flush below.
    ENetHost* host = m_host;
    int r = host ? enet_host_service(host, &ev, wait) : 0;
    while (r > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT: OnTransportUp(); break;
            case ENET_EVENT_TYPE_RECEIVE:
                Handle(ev.channelID, ev.packet->data, ev.packet->dataLength);
                // Handle works on the packet's own memory, so the packet is released only after it
                // returns, and anything a handler wants to keep must be copied.
                enet_packet_destroy(ev.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT: OnTransportDown(); break;
            default: break;
        }
        // A handler may have ended the connection; what is left of it is no longer ours.
        if (m_host != host) break;
        // Only takes events that are already queued and does not touch the socket again, so a
        // steady stream of traffic cannot hold the frame here.
        r = enet_host_check_events(host, &ev);
    }
    double now = detail::NowSeconds();
    CheckDeadlines(now);
    // Instantiate asks for ids too, but this call repeats an unanswered request even when the game
    // creates nothing.
    if (InRoom()) RequestIdsIfLow();
    FlushBatch();  // what the handlers sent
    if (m_host) enet_host_flush(m_host);
    PumpClosing(now);
    DeliverPending();
}

// Queues or sends one encoded message, and drops it silently when there is no usable connection.
// Reliable messages must keep their order: in a room, those that may share a batch collect in
// m_batch, and any other first flushes what is waiting so that it cannot overtake it.
void RoomClient::Send(std::span<const uint8_t> bytes, bool reliable) {
    if (!m_peer || m_state == State::Connecting) return;
    if (!reliable) return SendNow(bytes, false);
    if (m_state == State::InRoom && !bytes.empty() && wire::MayBatch(wire::Msg::Batch, wire::Msg(bytes[0]))) {
        if (m_batch.Add(bytes, kReliableBatchBytes)) return;
        FlushBatch();
        // The first Add failed because the batch was too full. It is empty now, so this one fails
        // only if the message alone exceeds the limit.
        if (m_batch.Add(bytes, kReliableBatchBytes)) return;
        // Longer than a batch holds: it goes alone, after the batch.
    } else {
        FlushBatch();
    }
    SendNow(bytes, true);
}

void RoomClient::FlushBatch() {
    if (m_batch.Empty()) return;
    SendNow(m_batch.Bytes(), true);
    // The bytes can be cleared right away because enet_packet_create copies them into the packet.
    m_batch.Clear();
}

void RoomClient::SendNow(std::span<const uint8_t> bytes, bool reliable) {
    if (!m_peer || m_state == State::Connecting) return;
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!p) return;
    // ENet takes over the packet only when the send succeeds; on failure it is still ours and
    // would leak.
    if (enet_peer_send(m_peer, reliable ? wire::kChannelReliable : wire::kChannelState, p) != 0)
        enet_packet_destroy(p);
}

// Collects the state of the objects this client owns and sends it unreliably, at most once per
// tick. It works in three passes: pick the objects, run their writers into one buffer, then cut
// that buffer into batches.
void RoomClient::SendStates(double now) {
    if (now < m_nextTick) return;
    m_nextTick += m_tickInterval;
    // Keeps a steady rhythm without catching up after a stall. With an interval of 0.05 and a tick
    // due at 10.00, a call at 10.02 sets the next to 10.05; a call at 10.20 sets it to 10.25 and
    // does not send four ticks in a row.
    if (m_nextTick < now) m_nextTick = now + m_tickInterval;

    // Kept from tick to tick: a tick writes every owned object's state without an
    // allocation per object. The objects are held while their writers run (a writer may
    // destroy another object) and let go at the end.
    thread_local std::vector<std::shared_ptr<NetObject>> owned;
    thread_local std::vector<uint8_t> flat;  // every payload of the tick, one after another
    // Offsets are stored rather than pointers, because flat may move its memory while later
    // objects are appended.
    thread_local std::vector<std::pair<uint32_t, std::pair<size_t, size_t>>> spans;  // id, offset, size
    thread_local StateWriter w;
    owned.clear();
    // Writers run only after this loop has ended: one that creates or destroys an object would
    // change the map during the walk.
    for (auto& [id, obj] : m_objects)
        if (obj->m_writer && IsMine(*obj)) owned.push_back(obj);
    if (owned.empty()) return;

    flat.clear();
    spans.clear();
    for (auto& obj : owned) {
        // Checked a second time because an earlier writer may have destroyed this object or left
        // the room.
        if (!obj->IsAlive() || !IsMine(*obj)) continue;
        w.Clear();
        try {
            obj->m_writer(w);
        } catch (const std::exception& e) {
            LogError("[net] state of " + Describe(*obj) + ": " + e.what());
            continue;
        } catch (...) {
            continue;
        }
        if (w.Overflowed()) {
            Drop("state of " + Describe(*obj) + " is larger than " + std::to_string(limits::kMaxStatePayload) + " bytes");
            continue;
        }
        if (w.FieldCount() == 0) continue;
        spans.push_back({obj->Id(), {flat.size(), w.Bytes().size()}});
        flat.insert(flat.end(), w.Bytes().begin(), w.Bytes().end());
    }
    // Let go before the early return, or the thread-local list would keep destroyed objects alive
    // until a later tick.
    owned.clear();
    if (!InRoom()) return;  // a writer left the room
    thread_local wire::State batch;
    batch.entries.clear();
    size_t bytes = 3;
    auto flush = [&] {
        if (batch.entries.empty()) return;
        Send(wire::EncodeKept(batch), false);
        batch.entries.clear();
        bytes = 3;
    };
    for (const auto& [id, at] : spans) {
        // Counts 6 bytes for each entry beside its payload, and 3 for the batch itself. With
        // payloads of 50 bytes an entry takes 56, so 19 entries make 1067 bytes and a 20th would
        // make 1123, over 1100, and starts a new batch. An entry too large for the limit still
        // goes out, in a batch of its own.
        size_t entry = 6 + at.second;
        if (bytes + entry > kStateBatchBytes || batch.entries.size() == limits::kMaxStateEntries) flush();
        batch.entries.push_back({id, std::span<const uint8_t>(flat.data() + at.first, at.second)});
        bytes += entry;
    }
    flush();
}

void RoomClient::Drop(const std::string& what) { Limited(m_dropLogs, "dropped: " + what, false); }

// Logs the first 20 occurrences, then each thousandth with the running total: 21 to 999 are
// silent, and 1000 adds "(1000 so far)". Each kind has its own counter, so a flood of one does not
// hide another.
void RoomClient::Limited(uint64_t& count, const std::string& what, bool error) {
    ++count;
    if (count > 20 && count % 1000 != 0) return;
    std::string line = "[net] " + what + (count > 20 ? " (" + std::to_string(count) + " so far)" : "");
    if (error) LogError(line);
    else LogWarning(line);
}

// Decodes one message and applies it. The first switch deals with the connection and with entering
// a room, the second with messages that mean something only inside one. Malformed or inconsistent
// messages are counted and dropped, and the connection stays up. Parts of a batch come through
// here again, one by one.
void RoomClient::Handle(uint8_t channel, const uint8_t* data, size_t size) {
    (void)channel;
    wire::Reader r(std::span<const uint8_t>(data, size));
    wire::Msg type;
    if (!wire::ReadType(r, type)) return Drop("empty message");
    auto bad = [&](const char* name) { Drop(std::string("malformed ") + name + " from the server: " + r.Error()); };

    switch (type) {
        case wire::Msg::Welcome: {
            uint16_t version = 0;
            r.U16(version);
            if (!r.End()) return bad("Welcome");
            if (m_state != State::Handshaking) return;
            // The state is set before the listeners hear of it, so one may call CreateRoom or
            // JoinRoom straight from OnServiceConnected.
            m_state = State::Ready;
            m_deadline = 0;
            Emit([](RoomListener& l) { l.OnServiceConnected(); });
            return;
        }
        case wire::Msg::Refused: {
            wire::Refused m;
            if (!wire::Decode(r, m)) return bad("Refused");
            if (m.message.empty()) m.message = ErrorText(m.code);
            if (m_host && m_peer) {
                enet_peer_disconnect(m_peer, 0);
                enet_host_flush(m_host);
                m_closing.push_back({m_host, detail::NowSeconds() + 1.0});
            }
            // Changing m_host is also what tells the loop in Service to stop reading events. The
            // host itself lives on in m_closing until the disconnect is done.
            m_host = nullptr;
            m_peer = nullptr;
            LogWarning("[net] the server refused the connection: " + m.message);
            Teardown(m.code, m.message, true);
            return;
        }
        case wire::Msg::RequestFailed: {
            wire::RequestFailed m;
            if (!wire::Decode(r, m)) return bad("RequestFailed");
            if (m.message.empty()) m.message = ErrorText(m.code);
            if (m_state != State::Joining) return;
            if (m_staleReplies > 0) {
                --m_staleReplies;
                return;
            }
            m_state = State::Ready;
            // Nothing is lost by this: m_localProps already holds these changes, and the next
            // create or join request sends them all.
            m_unsentProps.clear();
            if (m.kind == wire::RequestKind::Create)
                Emit([&](RoomListener& l) { l.OnCreateRoomFailed(m.code, m.message); });
            else
                Emit([&](RoomListener& l) { l.OnJoinRoomFailed(m.code, m.message); });
            return;
        }
        case wire::Msg::RoomEntered: {
            wire::RoomEntered m;
            if (!wire::Decode(r, m)) return bad("RoomEntered");
            if (m_state != State::Joining) return;
            if (m_staleReplies > 0) {
                --m_staleReplies;
                return;
            }
            bool hasSelf = false, hasMaster = false;
            for (auto& mi : m.members) {
                hasSelf |= mi.actor == m.localActor;
                hasMaster |= mi.actor == m.masterActor;
            }
            // Nothing of the message is applied until it is known to be consistent: later code
            // relies on both the local member and the master being in the list. The sum is made in
            // 64 bits, since a first id of 0xfffffff0 with a count of 32 would wrap to 16 in 32
            // bits and pass.
            if (!hasSelf || !hasMaster || m.localActor <= 0 || m.idFirst == 0 || m.idCount == 0 ||
                m.idFirst + uint64_t(m.idCount) > 0xffffffffull)
                return Drop("inconsistent RoomEntered from the server");
            m_state = State::InRoom;
            m_roomName = m.name;
            m_maxPlayers = m.maxPlayers;
            m_localActor = m.localActor;
            m_masterActor = m.masterActor;
            m_members.clear();
            for (auto& mi : m.members) {
                Member mem{mi.actor, std::move(mi.props), mi.actor == m.localActor};
                // What the server lists for us comes from the request; SetLocalProperties may have
                // been called since, so our own set is used.
                if (mem.isLocal) mem.properties = m_localProps;
                m_members.push_back(std::move(mem));
            }
            m_idBlocks.clear();
            m_idBlocks.push_back({m.idFirst, m.idCount});
            m_idsRequested = false;
            if (!m_unsentProps.empty()) {
                Send(wire::Encode(wire::SetProperties{m_unsentProps}), true);
                m_unsentProps.clear();
            }
            // Makes the first state tick due at once instead of at a time left over from an
            // earlier room.
            m_nextTick = detail::NowSeconds();
            Emit([](RoomListener& l) { l.OnRoomJoined(); });
            return;
        }
        default: break;
    }

    // Everything below belongs to the room; messages of a room already left are stale.
    switch (type) {
        case wire::Msg::MemberJoined: {
            wire::MemberJoined m;
            if (!wire::Decode(r, m)) return bad("MemberJoined");
            if (!InRoom()) return;
            if (m.member.actor <= 0 || FindMember(m.member.actor)) return Drop("MemberJoined for a known actor");
            m_members.push_back(Member{m.member.actor, std::move(m.member.props), false});
            // Listeners get a copy, since one that leaves the room would clear the list the
            // reference points into.
            Member copy = m_members.back();
            Emit([&](RoomListener& l) { l.OnMemberEntered(copy); });
            return;
        }
        case wire::Msg::MemberLeft: {
            wire::MemberLeft m;
            if (!wire::Decode(r, m)) return bad("MemberLeft");
            if (!InRoom()) return;
            auto it = std::find_if(m_members.begin(), m_members.end(), [&](const Member& x) { return x.actor == m.actor; });
            if (it == m_members.end() || it->isLocal) return Drop("MemberLeft for an unknown actor");
            // Removed before the listeners are told, so they already see the list without this
            // member. Only the list changes here: the member's objects stay in the map until they
            // are despawned or the room is cleared.
            Member copy = std::move(*it);
            m_members.erase(it);
            Emit([&](RoomListener& l) { l.OnMemberLeft(copy); });
            return;
        }
        case wire::Msg::MasterChanged: {
            wire::MasterChanged m;
            if (!wire::Decode(r, m)) return bad("MasterChanged");
            if (!InRoom()) return;
            const Member* mem = FindMember(m.actor);
            if (!mem) return Drop("MasterChanged to an unknown actor");
            // This also hands over the room objects: from the next check on, IsMine and the sender
            // test for states follow the new master.
            m_masterActor = m.actor;
            Member copy = *mem;
            Emit([&](RoomListener& l) { l.OnMasterChanged(copy); });
            return;
        }
        case wire::Msg::PropertiesChanged: {
            wire::PropertiesChanged m;
            if (!wire::Decode(r, m)) return bad("PropertiesChanged");
            if (!InRoom()) return;
            Member* mem = FindMemberMut(m.actor);
            // Our own changes were applied in SetLocalProperties when they were made, so a message
            // about the local actor is not expected and is not applied.
            if (!mem || mem->isLocal) return Drop("PropertiesChanged for an unknown actor");
            for (auto& [k, v] : m.changes) mem->properties[k] = v;
            Member copy = *mem;
            Emit([&](RoomListener& l) { l.OnMemberPropertiesChanged(copy, m.changes); });
            return;
        }
        case wire::Msg::Spawned: {
            wire::Spawned m;
            if (!wire::Decode(r, m)) return bad("Spawned");
            if (!InRoom()) return;
            if (m.id == 0 || m_objects.count(m.id)) return Drop("Spawned with a known id");
            if (m.owner != kRoomActor && !FindMember(m.owner)) return Drop("Spawned for an unknown owner");
            if (!Resources::IsSafePath(m.templateName)) return Drop("Spawned with an unsafe template name");
            auto obj = std::make_shared<NetObject>(this, m.id, m.owner, m.templateName, m.position, m.rotation);
            // Entered in the map before the filter and the create hook, so the hook can find it,
            // and kept there even when the filter refuses it. The despawn still matches later and
            // runs the destroy hook, which must cope with an object for which no create hook ever
            // ran.
            m_objects[m.id] = obj;
            if (m_copyFilter) {
                // Starts as refused, so a filter that throws does not let the copy through.
                bool allowed = false;
                try {
                    allowed = m_copyFilter(*obj);
                } catch (const std::exception& e) {
                    LogError("[net] checking " + Describe(*obj) + ": " + e.what());
                } catch (...) {
                }
                if (!allowed) {
                    obj->m_refused = true;
                    return;
                }
            }
            bool made = true;
            if (m_hooks.create) {
                try {
                    made = m_hooks.create(*obj, false);
                } catch (const std::exception& e) {
                    LogError("[net] creating " + Describe(*obj) + ": " + e.what());
                    made = false;
                } catch (...) {
                    made = false;
                }
            }
            // The copy stays known so later calls, states and the destroy still match it.
            if (!made) LogWarning("[net] no local object for the copy " + Describe(*obj));
            return;
        }
        case wire::Msg::Despawned: {
            wire::Despawned m;
            if (!wire::Decode(r, m)) return bad("Despawned");
            if (!InRoom()) return;
            RemoveObject(m.id);
            return;
        }
        case wire::Msg::CallRelay:
        case wire::Msg::CallRelayUnreliable: {
            wire::CallRelay m;
            if (!wire::Decode(r, m)) return bad("CallRelay");
            if (!InRoom()) return;
            // The shared pointer keeps the object alive while its receiver runs, even if the
            // receiver destroys it.
            std::shared_ptr<NetObject> obj = Find(m.objectId);
            if (!obj) return;  // destroyed while the call travelled
            if (!FindMember(m.sender)) return Drop("call from an unknown actor");
            RunReceiver(*obj, CallInfo{m.sender, false, m.objectId, m.method}, m.args);
            return;
        }
        case wire::Msg::StateRelay: {
            wire::StateRelay m;
            if (!wire::Decode(r, m)) return bad("StateRelay");
            if (!InRoom()) return;
            for (const wire::StateEntry& e : m.entries) {
                std::shared_ptr<NetObject> obj = Find(e.objectId);
                // Our own objects are not overwritten by relayed states: the local copy is the one
                // the others follow. An unknown id is passed over quietly, as its object may have
                // been destroyed while the state travelled.
                if (!obj || IsMine(*obj)) continue;
                // The sender must own the object now: the master for a room object, the owning
                // actor otherwise. After a master change, states the former master sent earlier
                // fail this test.
                bool fromOwner = obj->m_owner == kRoomActor ? m.sender == m_masterActor : m.sender == obj->m_owner;
                if (!fromOwner) {
                    Drop("state of " + Describe(*obj) + " from a member that does not own it");
                    continue;
                }
                if (!obj->m_reader) continue;
                StateReader sr(e.payload, m.sender);
                try {
                    obj->m_reader(sr);
                } catch (const std::exception& ex) {
                    LogError("[net] reading the state of " + Describe(*obj) + ": " + ex.what());
                } catch (...) {
                }
                // Reported once per object, because a mismatch between writer and reader would
                // repeat with every tick.
                if (!sr.Ok() && !obj->m_readFailLogged) {
                    obj->m_readFailLogged = true;
                    LogWarning("[net] state of " + Describe(*obj) + ": " + sr.Error());
                }
                // A reader may leave the room; the remaining entries belong to objects that are
                // gone by then.
                if (!InRoom()) return;
            }
            return;
        }
        case wire::Msg::BatchRelay: {
            // Kept between batches; a part's handler that brought another batch in would find
            // the list taken and make its own.
            std::vector<std::span<const uint8_t>> parts = std::move(m_batchParts);
            if (!wire::DecodeBatch(r, wire::Msg::BatchRelay, parts)) return bad("BatchRelay");
            for (std::span<const uint8_t> part : parts) {
                // Checked before each part, since an earlier one may have led a receiver or
                // listener to leave the room, which makes the rest stale.
                if (!InRoom()) break;
                Handle(channel, part.data(), part.size());
            }
            parts.clear();
            m_batchParts = std::move(parts);
            return;
        }
        case wire::Msg::IdGrant: {
            wire::IdGrant m;
            if (!wire::Decode(r, m)) return bad("IdGrant");
            if (!InRoom()) return;
            // As in RoomEntered, 0 is not a valid id and the range may not wrap past 32 bits. A
            // single grant is also limited to 1048576 ids.
            if (m.first == 0 || m.count == 0 || m.count > (1u << 20) || m.first + uint64_t(m.count) > 0xffffffffull)
                return Drop("bad IdGrant");
            // Added at the back, so what is left of the older blocks is used up first. Clearing
            // the flag allows the next request as soon as the ids run low again.
            m_idBlocks.push_back({m.first, m.count});
            m_idsRequested = false;
            return;
        }
        default: Drop(std::string("unexpected message ") + wire::MsgName(type) + " from the server"); return;
    }
}

// The hooks keep a reference, so the client must outlive them. At shutdown, Disconnect only queues
// its notice and parks the host; the Service call after it delivers the notice to the listeners
// and gives the closing host one more round.
void AttachToApp(RoomClient& client) {
    App::AddHook(FramePhase::BeginFrame, [&client] { client.Service(); });
    App::AddHook(FramePhase::Shutdown, [&client] {
        client.Disconnect();
        client.Service();
    });
}

}  // namespace engine::net
