#pragma once
// The room server's rules, apart from any transport: peers say hello with the application id,
// create and join rooms by name, and the server relays their properties, objects, calls and
// states to the other members. Whatever a peer sends, it speaks only as itself: the sender of
// every relayed message is the actor the server gave that connection. RoomServer drives this
// over ENet; tests can drive it directly.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/NetTypes.h"
#include "engine/net/Wire.h"

namespace engine::net {

using PeerId = uint32_t;

class ServerTransport {
public:
    virtual ~ServerTransport() = default;
    // Sends one message to every listed peer.
    virtual void Send(std::span<const PeerId> to, uint8_t channel, bool reliable, std::span<const uint8_t> bytes) = 0;
    // Ends a peer's connection once what was already sent to it has gone out.
    virtual void Disconnect(PeerId peer) = 0;
};

struct ServerStats {
    uint64_t received = 0;  // messages from peers
    uint64_t relayed = 0;   // messages (and object states) delivered to other members
    uint64_t dropped = 0;   // messages or parts refused
    uint64_t spawnsOverCap = 0;  // spawns refused because their member held its cap (in dropped too)
};

class RoomLogic {
public:
    RoomLogic(ServerTransport& transport, std::string appId);
    ~RoomLogic();

    void Connected(PeerId peer, double now);
    void Disconnected(PeerId peer);
    void Received(PeerId peer, std::span<const uint8_t> bytes, double now);
    // Ends connections that never said hello.
    void Tick(double now);

    const ServerStats& Stats() const { return m_stats; }
    size_t RoomCount() const { return m_rooms.size(); }
    size_t PeerCount() const { return m_peers.size(); }

    static constexpr double kHelloSeconds = 5.0;
    // Lines about single peers (drops, refusals, room changes) share one budget across all
    // connections, on top of each peer's own limits, so reconnecting clients cannot flood
    // the log: a burst of kLogBurst lines, then kLogPerSecond; the rest are counted and the
    // count is logged once lines may be written again.
    static constexpr double kLogBurst = 50;     // [lines]
    static constexpr double kLogPerSecond = 5;  // [lines / s]
    static constexpr size_t kMaxGrantsKept = 4;
    // A member spawning past its object cap is told of in the log at most this often.
    static constexpr double kCapLogSeconds = 60;

private:
    struct Grant {
        uint32_t first, count, used;
    };
    struct Room;
    struct Peer {
        PeerId id = 0;
        bool welcomed = false;
        bool closing = false;
        double helloDeadline = 0;
        std::string region;
        Room* room = nullptr;
        int actor = 0;
        std::vector<Grant> grants;
        uint64_t drops = 0;
        uint64_t roomLogs = 0;
        uint64_t overCap = 0;           // its spawns refused at the cap
        double overCapLogged = -1e300;  // when the last line about them was written [s]
    };
    struct MemberRec {
        int actor;
        PeerId peer;
        Properties props;
    };
    struct ObjectRec {
        int owner;
        std::string templateName;
        Vector3 position;
        Quaternion rotation;
    };
    struct Room {
        std::string key, name;
        int maxPlayers = 0;
        int nextActor = 1;
        int master = 0;
        uint32_t nextId = 1;
        std::vector<MemberRec> members;  // join order
        std::map<uint32_t, ObjectRec> objects;
        std::unordered_map<int, size_t> held;  // objects per owner actor
    };

    void Handle(Peer& peer, std::span<const uint8_t> bytes);
    void Refuse(Peer& peer, NetError code, const std::string& message);
    void FailRequest(Peer& peer, bool create, NetError code, const std::string& message);
    void AddMember(Room& room, Peer& peer, Properties props);
    void RemoveMember(Peer& peer);
    bool GrantIds(Room& room, Peer& peer, uint32_t& first);
    MemberRec* FindMember(Room& room, int actor);
    bool MayControl(const Room& room, const Peer& peer, const ObjectRec& obj) const;
    void SendTo(const Peer& peer, const std::vector<uint8_t>& bytes);
    // To every member but `exceptActor`; returns how many got it. While a member's batch is
    // handled, what it relays to the others is batched in turn.
    size_t SendToRoom(Room& room, int exceptActor, std::span<const uint8_t> bytes, bool reliable = true);
    void HandleBatch(Peer& peer, Room& room, wire::Reader& r);
    void FlushRelay();
    void Drop(Peer& peer, const std::string& why);
    // A spawn refused at the member's cap: counted, with a line at most every kCapLogSeconds.
    void RefuseOverCap(Peer& peer, int owner);
    void LogRoom(Peer& peer, const std::string& what);
    // Takes one line from the shared budget; false (and counted) when it is spent.
    bool MayLog();
    void RefillLog();
    void ReportHeldLines();

    ServerTransport& m_transport;
    std::string m_appId;
    std::unordered_map<PeerId, Peer> m_peers;
    std::unordered_map<std::string, std::unique_ptr<Room>> m_rooms;  // key: region + '\n' + name
    ServerStats m_stats;
    double m_nextTick = 0;
    double m_now = 0;  // the time of the event being handled [s]
    double m_logTokens = kLogBurst, m_logRefilled = 0;
    uint64_t m_logHeld = 0;
    // The batch being handled: its room and sender, and what it relays to the others.
    Room* m_batchRoom = nullptr;
    int m_batchFrom = 0;
    wire::BatchOut m_relay{wire::Msg::BatchRelay};
    std::vector<std::span<const uint8_t>> m_batchParts;
    static constexpr size_t kRelayBatchBytes = 2 * limits::kMaxClientMessage;
};

}  // namespace engine::net
