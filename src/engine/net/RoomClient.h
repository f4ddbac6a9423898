#pragma once
// The game's side of the co-op room service. One RoomClient talks to one room server over
// ENet: it connects with an application id and a region, creates or joins rooms by name,
// publishes the local member's properties, creates and destroys network objects, sends remote
// calls and runs the owner's state streams.
//
// Nothing happens behind the game's back: every notification, remote call and state read is
// delivered on the calling thread from Service(), which the frame calls once per frame
// (AttachToApp). Requests made between frames are answered in a later Service().
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/NetObject.h"
#include "engine/net/NetTypes.h"
#include "engine/net/Settings.h"
#include "engine/net/Wire.h"

struct _ENetHost;
struct _ENetPeer;

namespace engine::net {

struct Member {
    int actor = 0;  // given by the server, unique in the room, in order of joining
    Properties properties;
    bool isLocal = false;
};

// Notifications of the service. Override what you need; screens register while active.
class RoomListener {
public:
    virtual ~RoomListener() = default;
    virtual void OnServiceConnected() {}
    virtual void OnServiceDisconnected(NetError /*cause*/, const std::string& /*message*/) {}
    virtual void OnCreateRoomFailed(NetError /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRoomFailed(NetError /*code*/, const std::string& /*message*/) {}
    // Also for the creator of a new room.
    virtual void OnRoomJoined() {}
    virtual void OnMemberEntered(const Member& /*member*/) {}
    // The member is already gone from Members(), and its objects are destroyed. When it was
    // the master, MasterActor() still names it here; OnMasterChanged follows.
    virtual void OnMemberLeft(const Member& /*member*/) {}
    virtual void OnMasterChanged(const Member& /*newMaster*/) {}
    // Also for the local member's own changes. `changes` holds only the changed keys.
    virtual void OnMemberPropertiesChanged(const Member& /*member*/, const Properties& /*changes*/) {}
};

// How network objects become engine objects. `create` runs for the object the local member
// instantiates (own = true) and for every copy that arrives from the room (own = false): it
// makes the local object from the template, binds the object's remote calls and stream and
// returns false when it cannot (unknown template). `destroy` runs when a network object goes
// away: destroyed by its owner, its owner left, or the local member left the room.
struct ObjectHooks {
    std::function<bool(NetObject& object, bool own)> create;
    std::function<void(NetObject& object)> destroy;
};

class RoomClient {
public:
    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // The client the game uses; serviced by engine::App's frame from its first use.
    static RoomClient& Main();

    // ---- connection ----
    // Starts connecting; OnServiceConnected follows, or OnServiceDisconnected with
    // CannotConnect, WrongAppId, ProtocolMismatch or ServerFull. False when already connected
    // or the address cannot be resolved (OnServiceDisconnected then says why).
    bool Connect(const std::string& address, uint16_t port, const std::string& appId, const std::string& region);
    bool Connect(const NetSettings& settings);
    // Leaves the room and ends the connection; OnServiceDisconnected(ClientDisconnect) follows.
    void Disconnect();
    // Transport up (the server answered).
    bool IsConnected() const;
    // Accepted by the server: rooms can be created and joined.
    bool IsReady() const;
    bool InRoom() const { return m_state == State::InRoom; }

    // Network timeout and state-stream tick rate for the next connection.
    void SetTimeoutMs(int ms) { m_timeoutMs = ms; }
    void SetSendRate(int perSecond);

    // ---- rooms ----
    // False when not ready or already in (or entering) a room; otherwise the request is on its
    // way and OnRoomJoined or OnCreateRoomFailed / OnJoinRoomFailed follows.
    bool CreateRoom(const std::string& name, int maxPlayers);
    bool JoinRoom(const std::string& name);
    // Leaves at once: the room's objects are destroyed locally; no notification follows.
    bool LeaveRoom();
    // The master takes another member out of the room: the server removes it (the others get
    // OnMemberLeft) and ends its connection with RemovedByMaster. False when not the master
    // or `actor` is not another member.
    bool RemoveMember(int actor);

    const std::string& RoomName() const { return m_roomName; }
    int MaxPlayers() const { return m_maxPlayers; }
    // Room members in join order, the local member included. Pointers and references into it
    // stay valid until the next Service() or room request.
    const std::vector<Member>& Members() const { return m_members; }
    std::vector<const Member*> OtherMembers() const;
    const Member* LocalMember() const { return FindMember(m_localActor); }
    const Member* MasterMember() const { return FindMember(m_masterActor); }
    const Member* FindMember(int actor) const;
    int LocalActor() const { return m_localActor; }
    int MasterActor() const { return m_masterActor; }
    // Decided by the server: the room's creator, then the oldest remaining member.
    bool IsMasterClient() const { return InRoom() && m_masterActor == m_localActor; }

    // ---- properties ----
    // Merges `changes` into the local member's table (kept across rooms and connections) and
    // sends them to the room when in one. False, changing nothing, when the result would break
    // the limits.
    bool SetLocalProperties(const Properties& changes);
    const Properties& LocalProperties() const { return m_localProps; }

    // ---- network objects ----
    void SetObjectHooks(ObjectHooks hooks) { m_hooks = std::move(hooks); }
    // Decides, before the factory runs, whether a copy another member spawned gets a local
    // object (the game's rule of who may spawn what; the filter tells of a refusal itself).
    // A refused copy stays known without an object, so its calls, states and destroy still
    // match it and reach nothing. Kept across SetObjectHooks.
    void SetCopyFilter(std::function<bool(const NetObject& object)> filter) { m_copyFilter = std::move(filter); }
    // Creates a network object from a template on every member's copy. `roomObject` makes it
    // belong to the room (run by the master; only the master may create one). Empty when not
    // in a room, the template name is unsafe or the factory refuses it.
    std::shared_ptr<NetObject> Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation,
                                           bool roomObject = false);
    // Only the owner (the master for room objects) may destroy; false otherwise.
    bool Destroy(NetObject& object);
    std::shared_ptr<NetObject> Find(uint32_t id) const;
    size_t ObjectCount() const { return m_objects.size(); }
    // Network object ids this client has used since it was made (benchmarks, tests).
    uint64_t IdsTaken() const { return m_idsTaken; }
    bool IsMine(const NetObject& object) const;

    // ---- remote calls ----
    // Calls `method` on every copy of `object`; with Target::All the local copy runs it first,
    // at once. Argument types pick the receiver's overload, so pass floats as floats.
    template <class... A>
    bool Call(NetObject& object, std::string_view method, Target target, const A&... args) {
        const std::array<Value, sizeof...(A)> values{ArgType<std::decay_t<A>>::To(args)...};
        return CallValues(object, method, target, values);
    }
    // The same, for a look that may be lost (see Delivery): it never waits behind the
    // reliable traffic, and may arrive before the spawn of a copy made meanwhile (then it
    // reaches nothing).
    template <class... A>
    bool CallUnreliable(NetObject& object, std::string_view method, Target target, const A&... args) {
        const std::array<Value, sizeof...(A)> values{ArgType<std::decay_t<A>>::To(args)...};
        return CallValues(object, method, target, values, Delivery::Unreliable);
    }
    bool CallValues(NetObject& object, std::string_view method, Target target, std::span<const Value> args,
                    Delivery delivery = Delivery::Reliable);

    // ---- frame ----
    void AddListener(RoomListener* listener);
    void RemoveListener(RoomListener* listener);
    // Receives, notifies, runs the state tick and sends. Call once per frame. A program with no
    // frame to keep (a bot, a probe) may let it wait up to `waitMs` for the first arrival.
    void Service(int waitMs = 0);

private:
    enum class State { Idle, Connecting, Handshaking, Ready, Joining, InRoom };
    struct Closing {
        _ENetHost* host;
        double deadline;
    };

    // Spawns, destroys and reliable calls wait in the frame's batch; any other reliable
    // message sends the batch first, so everything arrives in the order it was made.
    void Send(std::span<const uint8_t> bytes, bool reliable);
    void SendNow(std::span<const uint8_t> bytes, bool reliable);
    void FlushBatch();
    void Handle(uint8_t channel, const uint8_t* data, size_t size);
    void OnTransportUp();
    void OnTransportDown();
    void Teardown(NetError cause, const std::string& message, bool notifyNow);
    void ClearRoom();
    void CheckDeadlines(double now);
    void SendStates(double now);
    void RequestIdsIfLow();
    uint32_t TakeId();
    void RemoveObject(uint32_t id);
    void RunReceiver(NetObject& object, const CallInfo& info, std::span<const Value> args);
    void PumpClosing(double now);
    void DeliverPending();
    Member* FindMemberMut(int actor);
    void Drop(const std::string& what);
    // The first 20 lines of a kind, then every 1000th with the count.
    void Limited(uint64_t& count, const std::string& what, bool error);

    template <class F>
    void Emit(F&& f);
    template <class F>
    void Queue(F f) { m_pending.push_back(std::function<void()>(std::move(f))); }

    State m_state = State::Idle;
    _ENetHost* m_host = nullptr;
    _ENetPeer* m_peer = nullptr;
    std::vector<Closing> m_closing;
    double m_deadline = 0;  // of the running connection attempt
    std::string m_appId, m_region;
    int m_timeoutMs = 10000;
    double m_tickInterval = 1.0 / 20;
    double m_nextTick = 0;

    std::string m_roomName;
    int m_maxPlayers = 0;
    std::vector<Member> m_members;
    int m_localActor = 0;
    int m_masterActor = 0;
    int m_staleReplies = 0;  // answers still due to requests given up by LeaveRoom
    Properties m_localProps;
    Properties m_unsentProps;  // changes made while a join was on its way

    ObjectHooks m_hooks;
    std::function<bool(const NetObject&)> m_copyFilter;
    std::map<uint32_t, std::shared_ptr<NetObject>> m_objects;
    std::deque<std::pair<uint32_t, uint32_t>> m_idBlocks;  // first, count
    bool m_idsRequested = false;
    uint64_t m_idsTaken = 0;
    double m_idsAskedAt = 0;
    static constexpr double kIdRequestSeconds = 2.0;  // asked again when no block came meanwhile

    wire::BatchOut m_batch{wire::Msg::Batch};
    std::vector<std::span<const uint8_t>> m_batchParts;  // kept for the next batch that arrives

    std::vector<RoomListener*> m_listeners;
    std::vector<std::function<void()>> m_pending;
    uint64_t m_dropLogs = 0;
    uint64_t m_noIdLogs = 0;
};

// Runs `client.Service()` at the start of every frame of engine::App and disconnects it when
// the application shuts down.
void AttachToApp(RoomClient& client);

}  // namespace engine::net
