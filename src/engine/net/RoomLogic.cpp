/*
 * Keeps the server's rooms: who is in them, which network objects they hold and which messages are
 * passed on to the other members. The transport reports peers through Connected, Received and
 * Disconnected, and Tick brings the clock along for hello deadlines and held back log lines. A
 * peer must say hello, then create or join a room, before Handle accepts anything else from it.
 * Rooms are owned by m_rooms, while a peer holds a plain pointer to its room, which RemoveMember
 * clears before the room can go. While a batch is handled, SendToRoom gathers reliable relays in
 * m_relay so that they leave together.
 */
#include "engine/net/RoomLogic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/net/Wire.h"
#include "engine/resources/Resources.h"

namespace engine::net {

namespace {

// Spawn positions and rotations must pass this, because they are stored and sent to members who
// join later, where a NaN or infinity would spread into their copies.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// An actor of 0 means the peer is in no room, so only its id is shown: "peer 7" against "peer 7
// (actor 2)".
std::string PeerName(PeerId id, int actor) {
    std::string s = "peer " + std::to_string(id);
    if (actor > 0) s += " (actor " + std::to_string(actor) + ")";
    return s;
}

}  // namespace

RoomLogic::RoomLogic(ServerTransport& transport, std::string appId)
    : m_transport(transport), m_appId(std::move(appId)) {}

RoomLogic::~RoomLogic() = default;

// The log budget is a bucket of tokens, one per line. Time passed since the last refill adds
// kLogPerSecond tokens a second, and kLogBurst caps what a quiet spell can save up. It measures
// with m_now, so the entry points must set that first.
void RoomLogic::RefillLog() {
    m_logTokens = std::min(kLogBurst, m_logTokens + (m_now - m_logRefilled) * kLogPerSecond);
    m_logRefilled = m_now;
}

// A true answer spends a token and a false one counts a line as held back, so ask only when the
// line is otherwise ready to be written. Callers put this last in their conditions for that
// reason.
bool RoomLogic::MayLog() {
    RefillLog();
    if (m_logTokens < 1) {
        ++m_logHeld;
        return false;
    }
    m_logTokens -= 1;
    ReportHeldLines();
    return true;
}

// The summary takes no token of its own. MayLog writes it ahead of the line it has just paid for,
// and Tick pays before calling.
void RoomLogic::ReportHeldLines() {
    if (m_logHeld == 0) return;
    LogInfo("[server] " + std::to_string(m_logHeld) + " lines about peers held back (more than " +
            std::to_string((int)kLogPerSecond) + " a second)");
    m_logHeld = 0;
}

void RoomLogic::Connected(PeerId id, double now) {
    m_now = now;
    Peer& p = m_peers[id];
    // Starts from a blank record, so an id the transport uses again inherits no room, grants or
    // counters.
    p = Peer{};
    p.id = id;
    p.helloDeadline = now + kHelloSeconds;
}

// Refuse and Tick merely ask the transport to disconnect; the record lives until this call. The
// transport must not call back here from inside its Disconnect, since erasing the record would
// break Tick's loop and the Peer references held in Handle.
void RoomLogic::Disconnected(PeerId id) {
    auto it = m_peers.find(id);
    if (it == m_peers.end()) return;
    if (it->second.room) RemoveMember(it->second);
    m_peers.erase(it);
}

void RoomLogic::Tick(double now) {
    m_now = now;
    // The clock above is updated on every call, but the work below runs at most four times a
    // second, so a missed hello is acted on about a quarter of a second late at worst when ticks
    // come often.
    if (now < m_nextTick) return;
    m_nextTick = now + 0.25;
    if (m_logHeld > 0) {
        // Report what was held back as soon as the budget allows, even if nothing more comes.
        RefillLog();
        if (m_logTokens >= 1) {
            m_logTokens -= 1;
            ReportHeldLines();
        }
    }
    for (auto& [id, p] : m_peers) {
        if (!p.welcomed && !p.closing && now > p.helloDeadline) {
            if (MayLog()) LogInfo("[server] " + PeerName(id, 0) + " sent no hello; disconnecting");
            // Marks the peer so that the next pass does not report it again and Handle ignores
            // whatever still arrives from it.
            p.closing = true;
            m_transport.Disconnect(id);
        }
    }
}

// Refuses one message but keeps the connection. The first 10 drops of a peer may be logged, then
// numbers 1000, 2000 and so on; those between are just counted.
void RoomLogic::Drop(Peer& peer, const std::string& why) {
    ++m_stats.dropped;
    ++peer.drops;
    if ((peer.drops <= 10 || peer.drops % 1000 == 0) && MayLog())
        LogWarning("[server] dropped from " + PeerName(peer.id, peer.actor) + ": " + why +
                   (peer.drops > 10 ? " (" + std::to_string(peer.drops) + " dropped so far)" : ""));
}

void RoomLogic::RefuseOverCap(Peer& peer, int owner) {
    ++m_stats.dropped;
    ++m_stats.spawnsOverCap;
    ++peer.overCap;
    // The time is tested first so that a refusal inside the quiet period spends no log token.
    // overCapLogged moves only when a line is really written, so one held back by the budget is
    // tried again at the next refusal.
    if (m_now - peer.overCapLogged < kCapLogSeconds || !MayLog()) return;
    peer.overCapLogged = m_now;
    LogWarning("[server] spawn refused from " + PeerName(peer.id, peer.actor) + ": " +
               (owner == kRoomActor ? std::string("the room holds") : std::string("it holds")) + " " +
               std::to_string(limits::kMaxObjectsPerMember) + " objects, the most a member may (" +
               std::to_string(peer.overCap) + " refused so far)");
}

// Room changes are worth a line each, but a peer that hops rooms in a loop must not flood the log.
void RoomLogic::LogRoom(Peer& peer, const std::string& what) {
    ++peer.roomLogs;
    if ((peer.roomLogs <= 20 || peer.roomLogs % 1000 == 0) && MayLog())
        LogInfo("[server] " + PeerName(peer.id, peer.actor) + " " + what +
                (peer.roomLogs > 20 ? " (room change " + std::to_string(peer.roomLogs) + ")" : ""));
}

// Goes straight to the transport, past the relay batch. The batch leaves out the peer whose
// messages are being handled, so a direct reply to that peer cannot overtake anything meant for
// it.
void RoomLogic::SendTo(const Peer& peer, const std::vector<uint8_t>& bytes) {
    PeerId to = peer.id;
    m_transport.Send(std::span<const PeerId>(&to, 1), wire::kChannelReliable, true, bytes);
}

// Returns the number of receivers, also when the message was put in the relay batch, so callers
// can count relays the same way in both cases. Unreliable messages skip the batch and leave at
// once.
size_t RoomLogic::SendToRoom(Room& room, int exceptActor, std::span<const uint8_t> bytes, bool reliable) {
    PeerId to[limits::kMaxPlayersPerRoom];
    size_t n = 0;
    for (const MemberRec& m : room.members)
        if (m.actor != exceptActor && n < limits::kMaxPlayersPerRoom) to[n++] = m.peer;
    // Only messages with the same room and the same left-out actor can share a batch. The first
    // Add fails when the batch is full, so it is sent and the message tried again in an empty one;
    // a message too large even for that is sent alone below, still in order.
    if (reliable && m_batchRoom) {
        if (m_batchRoom == &room && exceptActor == m_batchFrom) {
            if (n == 0 || m_relay.Add(bytes, kRelayBatchBytes)) return n;
            FlushRelay();
            if (m_relay.Add(bytes, kRelayBatchBytes)) return n;
        } else {
            FlushRelay();  // what the batch relayed goes first
        }
    }
    if (n > 0)
        m_transport.Send(std::span<const PeerId>(to, n), reliable ? wire::kChannelReliable : wire::kChannelState,
                         reliable, bytes);
    return n;
}

void RoomLogic::FlushRelay() {
    if (!m_batchRoom || m_relay.Empty()) return;
    Room& room = *m_batchRoom;
    m_batchRoom = nullptr;  // so the send below is not batched again
    SendToRoom(room, m_batchFrom, m_relay.Bytes());
    m_relay.Clear();
    // Turned on again so that the parts still to come go on being gathered.
    m_batchRoom = &room;
}

// The parts are handled one by one as if each had come alone, and what they relay leaves as
// one batch; a batch whose framing is broken is refused whole, before any of it is handled.
void RoomLogic::HandleBatch(Peer& peer, Room& room, wire::Reader& r) {
    // The vector is taken out of the member and handed back on both ways out, so its memory serves
    // the next batch.
    std::vector<std::span<const uint8_t>> parts = std::move(m_batchParts);
    if (!wire::DecodeBatch(r, wire::Msg::Batch, parts)) {
        m_batchParts = std::move(parts);
        return Drop(peer, std::string("malformed Batch: ") + r.Error());
    }
    // A batch of 5 parts was counted once by Received and adds 4 here, making 5.
    m_stats.received += parts.size() - 1;  // the batch itself was counted
    m_batchRoom = &room;
    // Kept as a number because a LeaveRoom part sets peer.actor to 0 while its relays still have
    // to match this batch.
    m_batchFrom = peer.actor;
    for (std::span<const uint8_t> part : parts) {
        // A LeaveRoom part clears peer.room, and the parts after it are skipped. If that also
        // ended the room, the relay is empty, because nothing is gathered for a room without other
        // members, and FlushRelay returns without touching it.
        if (peer.room != &room || peer.closing) break;
        Handle(peer, part);
    }
    FlushRelay();
    m_batchRoom = nullptr;
    parts.clear();
    m_batchParts = std::move(parts);
}

// Ends the connection, unlike Drop and FailRequest. The reason is sent before Disconnect is asked
// for, so the client learns it only if the transport still delivers what was queued.
void RoomLogic::Refuse(Peer& peer, NetError code, const std::string& message) {
    if (MayLog()) LogInfo("[server] refusing " + PeerName(peer.id, 0) + ": " + message);
    SendTo(peer, wire::Encode(wire::Refused{code, message}));
    peer.closing = true;
    m_transport.Disconnect(peer.id);
}

// The peer stays connected and may try again. The request kind in the answer tells the client
// whether creating or joining failed.
void RoomLogic::FailRequest(Peer& peer, bool create, NetError code, const std::string& message) {
    SendTo(peer, wire::Encode(wire::RequestFailed{create ? wire::RequestKind::Create : wire::RequestKind::Join, code,
                                                  message}));
}

// The pointer leads into room.members and is good until a member is added or removed.
RoomLogic::MemberRec* RoomLogic::FindMember(Room& room, int actor) {
    for (MemberRec& m : room.members)
        if (m.actor == actor) return &m;
    return nullptr;
}

// Room objects are checked against the current master on each call, so control passes to a new
// master without touching the objects.
bool RoomLogic::MayControl(const Room& room, const Peer& peer, const ObjectRec& obj) const {
    return obj.owner == peer.actor || (obj.owner == kRoomActor && room.master == peer.actor);
}

// Hands out consecutive blocks of ids. Were a block 100 ids and nextId 1, the member would get 1
// to 100 and nextId would become 101. Nothing moves nextId back, so ids do not repeat within a
// room.
bool RoomLogic::GrantIds(Room& room, Peer& peer, uint32_t& first) {
    // The block is subtracted from the largest id rather than added to nextId, since the addition
    // could wrap past 32 bits and let ids in use be granted again.
    if (room.nextId > 0xffffffffu - limits::kIdBlock) return false;
    first = room.nextId;
    room.nextId += limits::kIdBlock;
    peer.grants.push_back({first, limits::kIdBlock, 0});
    // The oldest grant is forgotten first; a spawn with an id from it is then dropped as not
    // granted.
    if (peer.grants.size() > kMaxGrantsKept) peer.grants.erase(peer.grants.begin());
    return true;
}

void RoomLogic::AddMember(Room& room, Peer& peer, Properties props) {
    uint32_t first = 0;
    peer.grants.clear();
    // Done before the room is changed, so a failure leaves no half-added member. An empty member
    // list means the room is just being created, which picks the kind of request reported as
    // failed.
    if (!GrantIds(room, peer, first)) {
        FailRequest(peer, room.members.empty(), NetError::ServerFull, "room has no network ids left");
        return;
    }
    int actor = room.nextActor++;
    room.members.push_back({actor, peer.id, std::move(props)});
    // The first member finds no master and becomes it.
    if (room.master == 0) room.master = actor;
    peer.room = &room;
    peer.actor = actor;

    wire::RoomEntered entered;
    entered.name = room.name;
    entered.maxPlayers = static_cast<uint8_t>(room.maxPlayers);
    entered.localActor = actor;
    entered.masterActor = room.master;
    // The list includes the newcomer itself, already added above.
    for (const MemberRec& m : room.members) entered.members.push_back({m.actor, m.props});
    entered.idFirst = first;
    entered.idCount = limits::kIdBlock;
    // The newcomer hears of the room before the objects in it, so the spawns below reach a client
    // that knows the members they belong to.
    SendTo(peer, wire::Encode(entered));
    // props was moved into the member record, so it is read back from there.
    SendToRoom(room, actor, wire::Encode(wire::MemberJoined{{actor, room.members.back().props}}));
    // The newcomer gets a copy of every object already in the room.
    for (const auto& [id, o] : room.objects)
        SendTo(peer, wire::Encode(wire::Spawned{id, o.owner, o.templateName, o.position, o.rotation}));
    LogRoom(peer, "entered room \"" + room.name + "\" (" + std::to_string(room.members.size()) + "/" +
                      std::to_string(room.maxPlayers) + ")");
}

// The peer must be in a room. Its link to the room is cleared first, with the actor number kept
// for the messages below. The room is destroyed when this was the last member, so a caller may use
// it afterwards only if it knows that someone remains.
void RoomLogic::RemoveMember(Peer& peer) {
    Room& room = *peer.room;
    int actor = peer.actor;
    peer.room = nullptr;
    peer.actor = 0;
    peer.grants.clear();
    room.members.erase(std::remove_if(room.members.begin(), room.members.end(),
                                      [&](const MemberRec& m) { return m.actor == actor; }),
                       room.members.end());
    // peer.actor is already 0, so PeerName leaves the actor out and the text names it instead.
    LogRoom(peer, "(actor " + std::to_string(actor) + ") left room \"" + room.name + "\"");
    if (room.members.empty()) {
        m_rooms.erase(room.key);  // the room goes with its last member
        return;
    }
    // Its objects go with it; room objects stay and follow the new master.
    room.held.erase(actor);
    for (auto it = room.objects.begin(); it != room.objects.end();) {
        if (it->second.owner == actor) {
            SendToRoom(room, actor, wire::Encode(wire::Despawned{it->first}));
            it = room.objects.erase(it);
        } else {
            ++it;
        }
    }
    // The order matters to clients: objects go first, then the member, then the master changes.
    // RoomListener promises that the member's objects are destroyed when OnMemberLeft runs and
    // that OnMasterChanged follows it.
    SendToRoom(room, actor, wire::Encode(wire::MemberLeft{actor}));
    if (room.master == actor) {
        // Members are appended on joining and removal keeps their order, so with actors 1, 2 and
        // 3, actor 2 takes over when 1 leaves.
        room.master = room.members.front().actor;  // the oldest remaining member
        // Actor 0 matches no member, so everyone left is told, the new master included.
        SendToRoom(room, 0, wire::Encode(wire::MasterChanged{room.master}));
    }
}

void RoomLogic::Received(PeerId id, std::span<const uint8_t> bytes, double now) {
    m_now = now;
    auto it = m_peers.find(id);
    if (it == m_peers.end()) return;
    ++m_stats.received;
    Handle(it->second, bytes);
}

// Takes whole messages from Received and single parts from HandleBatch, so the size limit and the
// checks below hold for both.
void RoomLogic::Handle(Peer& peer, std::span<const uint8_t> bytes) {
    if (peer.closing) return;
    if (bytes.size() > limits::kMaxClientMessage)
        return Drop(peer, "message of " + std::to_string(bytes.size()) + " bytes is over the limit");
    wire::Reader r(bytes);
    wire::Msg type;
    if (!wire::ReadType(r, type)) return Drop(peer, "empty message");
    // Reads the reader's error when called, so it belongs after a failed decode.
    auto malformed = [&]() { Drop(peer, std::string("malformed ") + wire::MsgName(type) + ": " + r.Error()); };

    // Anything but a hello is dropped while the hello deadline keeps running; a bad hello ends the
    // connection at once. After the welcome, another Hello is no longer expected and is dropped
    // further down.
    if (!peer.welcomed) {
        if (type != wire::Msg::Hello) return Drop(peer, std::string(wire::MsgName(type)) + " before hello");
        wire::Hello h;
        if (!wire::Decode(r, h)) return Refuse(peer, NetError::InvalidRequest, "malformed hello");
        if (h.version != limits::kProtocolVersion)
            return Refuse(peer, NetError::ProtocolMismatch,
                          "protocol " + std::to_string(h.version) + " is not the server's " +
                              std::to_string(limits::kProtocolVersion));
        if (h.appId != m_appId) return Refuse(peer, NetError::WrongAppId, ErrorText(NetError::WrongAppId));
        // The region becomes part of the key under which this peer's rooms are stored and found.
        if (!IsValidName(h.region, limits::kMaxRegion)) return Refuse(peer, NetError::InvalidRequest, "bad region");
        peer.welcomed = true;
        peer.region = h.region;
        SendTo(peer, wire::EncodeWelcome());
        return;
    }

    switch (type) {
        case wire::Msg::CreateRoom: {
            wire::CreateRoom m;
            if (!wire::Decode(r, m)) {
                malformed();
                // A broken request is counted as a drop and answered as well, because the client
                // is waiting for a result.
                return FailRequest(peer, true, NetError::InvalidRequest, "malformed request: " + r.Error());
            }
            if (peer.room) return FailRequest(peer, true, NetError::NotReady, "already in a room");
            // SendToRoom gathers receivers in an array of kMaxPlayersPerRoom, so a larger room
            // would have members who miss messages.
            if (m.maxPlayers < 1 || m.maxPlayers > limits::kMaxPlayersPerRoom)
                return FailRequest(peer, true, NetError::InvalidRequest, "player limit must be 1 to 16");
            // Region "eu" and name "Lobby" give "eu", a newline and "Lobby", so rooms in different
            // regions may share a name.
            std::string key = peer.region + '\n' + m.name;
            if (m_rooms.count(key))
                return FailRequest(peer, true, NetError::RoomNameTaken, "room \"" + m.name + "\" already exists");
            if (m_rooms.size() >= limits::kMaxRooms)
                return FailRequest(peer, true, NetError::ServerFull, ErrorText(NetError::ServerFull));
            auto room = std::make_unique<Room>();
            room->key = key;
            room->name = m.name;
            room->maxPlayers = m.maxPlayers;
            // The room stays at this address when its unique_ptr moves into the map, so the
            // reference and the peer's pointer remain good.
            Room& ref = *room;
            m_rooms.emplace(key, std::move(room));
            AddMember(ref, peer, std::move(m.props));
            // peer.room is still null when AddMember failed, and the room nobody entered is
            // removed again.
            if (!peer.room) m_rooms.erase(key);
            return;
        }
        case wire::Msg::JoinRoom: {
            wire::JoinRoom m;
            if (!wire::Decode(r, m)) {
                malformed();
                return FailRequest(peer, false, NetError::InvalidRequest, "malformed request: " + r.Error());
            }
            if (peer.room) return FailRequest(peer, false, NetError::NotReady, "already in a room");
            auto rit = m_rooms.find(peer.region + '\n' + m.name);
            if (rit == m_rooms.end())
                return FailRequest(peer, false, NetError::NoSuchRoom, "no room named \"" + m.name + "\"");
            Room& room = *rit->second;
            if (static_cast<int>(room.members.size()) >= room.maxPlayers)
                return FailRequest(peer, false, NetError::RoomFull,
                                   "room \"" + m.name + "\" is full (" + std::to_string(room.maxPlayers) + " players)");
            AddMember(room, peer, std::move(m.props));
            return;
        }
        default: break;
    }

    // Everything else needs a room.
    if (!peer.room) return Drop(peer, std::string(wire::MsgName(type)) + " outside a room");
    Room& room = *peer.room;

    switch (type) {
        case wire::Msg::LeaveRoom:
            if (!r.End()) return malformed();
            RemoveMember(peer);
            return;
        case wire::Msg::SetProperties: {
            wire::SetProperties m;
            if (!wire::Decode(r, m)) return malformed();
            MemberRec* me = FindMember(room, peer.actor);
            if (!me) return;
            // Merged into a copy, because the limits apply to the whole table and a refusal must
            // leave the stored one as it was. With {a: 1} stored, changes {a: 2, b: 3} give {a: 2,
            // b: 3}; the others are sent just the changes.
            Properties merged = me->props;
            for (auto& [k, v] : m.changes) merged[k] = v;
            std::string why;
            if (!wire::CheckProps(merged, &why)) return Drop(peer, "properties: " + why);
            me->props = std::move(merged);
            m_stats.relayed += SendToRoom(room, peer.actor, wire::Encode(wire::PropertiesChanged{peer.actor, m.changes}));
            return;
        }
        case wire::Msg::Spawn: {
            wire::Spawn m;
            if (!wire::Decode(r, m)) return malformed();
            // The lower bound is tested first, as the unsigned subtraction would wrap for a
            // smaller id. A grant starting at 101 with 100 ids covers 101 to 200, and spawning 105
            // marks 5 of them used.
            auto g = std::find_if(peer.grants.begin(), peer.grants.end(),
                                  [&](const Grant& x) { return m.id >= x.first && m.id - x.first < x.count; });
            if (g == peer.grants.end()) return Drop(peer, "object id " + std::to_string(m.id) + " was not granted to it");
            // A member takes its ids in order and never again, so a spawn spends every id up to
            // its own, refused or not: a member past its cap still gets its next block in time.
            g->used = std::max(g->used, m.id - g->first + 1);
            if (room.objects.count(m.id)) return Drop(peer, "object id " + std::to_string(m.id) + " is in use");
            if (room.objects.size() >= limits::kMaxObjectsPerRoom) return Drop(peer, "room holds too many objects");
            if (!Resources::IsSafePath(m.templateName)) return Drop(peer, "unsafe template name");
            if (!Finite(m.position) || !Finite(m.rotation)) return Drop(peer, "position or rotation not finite");
            if (m.roomObject && room.master != peer.actor) return Drop(peer, "room object from a member that is not master");
            int owner = m.roomObject ? kRoomActor : peer.actor;
            // Counts living objects per owner, starting at 0 for a new one. Room objects are
            // counted under kRoomActor, so they take nothing from the master's own allowance.
            size_t& held = room.held[owner];
            if (held >= limits::kMaxObjectsPerMember) return RefuseOverCap(peer, owner);
            ++held;
            // Later joiners are sent this record. State messages are relayed without updating it,
            // so they first see the object where it was spawned.
            room.objects[m.id] = ObjectRec{owner, m.templateName, m.position, m.rotation};
            m_stats.relayed +=
                SendToRoom(room, peer.actor, wire::Encode(wire::Spawned{m.id, owner, m.templateName, m.position, m.rotation}));
            return;
        }
        case wire::Msg::Despawn: {
            wire::Despawn m;
            if (!wire::Decode(r, m)) return malformed();
            auto o = room.objects.find(m.id);
            if (o == room.objects.end()) return Drop(peer, "destroy of unknown object " + std::to_string(m.id));
            if (!MayControl(room, peer, o->second))
                return Drop(peer, "destroy of object " + std::to_string(m.id) + " it does not own");
            // Must come before the erase, which destroys the owner being read. A room object is
            // taken off the room's count even though the master destroys it, and the test for 0
            // keeps the unsigned count from wrapping.
            if (auto h = room.held.find(o->second.owner); h != room.held.end() && h->second > 0) --h->second;
            room.objects.erase(o);
            m_stats.relayed += SendToRoom(room, peer.actor, wire::Encode(wire::Despawned{m.id}));
            return;
        }
        case wire::Msg::Call:
        case wire::Msg::CallUnreliable: {
            wire::Call m;
            if (!wire::Decode(r, m)) return malformed();
            // Not counted as a drop, since a well-behaved client can send this before it hears of
            // the destroy.
            if (!room.objects.count(m.objectId)) return;  // destroyed while the call travelled
            const bool unreliable = type == wire::Msg::CallUnreliable;
            // The caller's actor comes from the connection, not from the message. An unreliable
            // call travels on the state channel and past the relay batch.
            m_stats.relayed += SendToRoom(room, peer.actor,
                                          wire::Encode(wire::CallRelay{m.objectId, peer.actor, std::move(m.method),
                                                                       std::move(m.args), unreliable}),
                                          !unreliable);
            return;
        }
        case wire::Msg::State: {
            wire::State m;
            if (!wire::Decode(r, m)) return malformed();
            wire::StateRelay relay;
            relay.sender = peer.actor;
            // Entries are judged one by one, so a single foreign object costs that entry and not
            // the whole message.
            for (const wire::StateEntry& e : m.entries) {
                auto o = room.objects.find(e.objectId);
                if (o == room.objects.end()) continue;  // destroyed meanwhile
                if (!MayControl(room, peer, o->second)) {
                    Drop(peer, "state of object " + std::to_string(e.objectId) + " it does not own");
                    continue;
                }
                relay.entries.push_back(e);
            }
            if (relay.entries.empty()) return;
            size_t n = SendToRoom(room, peer.actor, wire::Encode(relay), false);
            // Counts entries, not messages: 3 entries to 4 members add 12.
            m_stats.relayed += n * relay.entries.size();
            return;
        }
        case wire::Msg::Batch: return HandleBatch(peer, room, r);
        case wire::Msg::RemoveMember: {
            wire::RemoveMember m;
            if (!wire::Decode(r, m)) return malformed();
            if (room.master != peer.actor) return Drop(peer, "removing a member while not the master");
            // The master's own actor is treated like an unknown one; it leaves with LeaveRoom
            // instead.
            MemberRec* target = m.actor == peer.actor ? nullptr : FindMember(room, m.actor);
            if (!target) return Drop(peer, "removing actor " + std::to_string(m.actor) + ", not another member");
            auto t = m_peers.find(target->peer);
            if (t == m_peers.end()) return;
            // Out of the room, then off the server: the client learns why as it is refused.
            RemoveMember(t->second);
            // The room still exists, as the master remains in it. target pointed into the member
            // list and is stale by now, whereas t still stands because RemoveMember leaves m_peers
            // alone.
            Refuse(t->second, NetError::RemovedByMaster, "removed from room \"" + room.name + "\" by its host");
            return;
        }
        case wire::Msg::RequestIds: {
            // Were a block 100 ids and the low water mark 20, the request would be dropped until
            // 80 ids of the newest block are used. A dropped request gets no answer.
            if (!r.End()) return malformed();
            // A new block only once the newest is spent as far as the member asks, so no member
            // can drain the room's ids.
            if (!peer.grants.empty() && peer.grants.back().used < peer.grants.back().count - limits::kIdLowWater)
                return Drop(peer, "asked for ids with plenty left");
            uint32_t first;
            if (!GrantIds(room, peer, first)) return Drop(peer, "room has no network ids left");
            SendTo(peer, wire::Encode(wire::IdGrant{first, limits::kIdBlock}));
            return;
        }
        default: return Drop(peer, "unexpected message type " + std::to_string(static_cast<int>(type)));
    }
}

}  // namespace engine::net
