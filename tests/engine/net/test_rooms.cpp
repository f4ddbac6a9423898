// The room service end to end: a real zarn-server process on loopback and clients in this
// process (plus a forked one that vanishes, and raw peers that send what they like).
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <random>
#include <thread>

#include "NetTestUtil.h"

using namespace nettest;

namespace {

// Runs the room service end to end: clients connect to a zarn-server child process, enter rooms,
// and are pumped until a notification or a state shows the result. Clients make progress only
// while they are serviced, so a wait names the clients it depends on. Raw peers send hand-made
// messages, a relay drops chosen datagrams, and a crowd of threads loads the server, to show that
// it judges what it receives by itself. BatchOf packs encoded messages into one batch for such
// hand-made traffic.
std::vector<uint8_t> BatchOf(const std::vector<std::vector<uint8_t>>& parts) {
    wire::BatchOut out(wire::Msg::Batch);
    for (const auto& p : parts) out.Add(p, limits::kMaxClientMessage);
    std::span<const uint8_t> s = out.Bytes();
    return {s.begin(), s.end()};
}

// The server starts in the constructor and SetUp checks it, because a fatal assertion cannot stop
// a test from a constructor. The test framework builds a new fixture for each test, so each test
// has its own server and room names can be reused between tests.
class RoomService : public ::testing::Test {
protected:
    explicit RoomService(std::vector<std::string> serverArgs = {}) : server(std::move(serverArgs)) {}
    void SetUp() override { ASSERT_TRUE(server.Running()) << "zarn-server did not start"; }

    // Connects `c` and creates (`create`) or joins room `name`; `others` keep being serviced.
    // `port` reaches the server another way (a relay).
    void Enter(TestClient& c, const std::string& name, std::vector<TestClient*> others, bool create, int limit = 3,
               uint16_t port = 0) {
        // ConnectAndWait adds `c` to the list it pumps, so `c` joins `others` only afterwards. The
        // list is taken by value, and the caller's own stays as it was.
        ASSERT_TRUE(ConnectAndWait(c, port ? port : server.port, others));
        ASSERT_TRUE(create ? c.client.CreateRoom(name, limit) : c.client.JoinRoom(name));
        others.push_back(&c);
        ASSERT_TRUE(PumpUntil(others, [&] { return c.client.InRoom(); })) << "could not enter " << name;
        // Everyone already inside has seen the newcomer.
        ASSERT_TRUE(PumpUntil(others, [&] {
            // The newcomer's member count is the measure: when it enters as the third, the others
            // may still count two until the server's notice reaches them.
            for (TestClient* o : others)
                if (o->client.Members().size() != c.client.Members().size()) return false;
            return true;
        }));
    }

    ServerProcess server;
};

TEST_F(RoomService, ThreeClientsMeetInJoinOrderAndAFourthIsRefused) {
    TestClient a, b, c, d;
    Enter(a, "cave", {}, true);
    EXPECT_TRUE(a.client.IsMasterClient());
    Enter(b, "cave", {&a}, false);
    Enter(c, "cave", {&a, &b}, false);

    int i = 0;
    for (TestClient* x : {&a, &b, &c}) {
        ++i;
        // Actor numbers start at 1 and follow the order of entry, and each client lists the
        // members in that same order. The first to enter is the master.
        EXPECT_EQ(Actors(x->client), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(x->client.LocalActor(), i);
        EXPECT_EQ(x->client.MasterActor(), 1);
        EXPECT_EQ(x->client.IsMasterClient(), i == 1);
        EXPECT_EQ(x->client.RoomName(), "cave");
        EXPECT_EQ(x->client.MaxPlayers(), 3);
        EXPECT_EQ(x->client.OtherMembers().size(), 2u);
        ASSERT_NE(x->client.LocalMember(), nullptr);
        EXPECT_TRUE(x->client.LocalMember()->isLocal);
    }
    // A client's own entry is recorded as "joined"; "entered" is for members who come after it. So
    // the second client hears of actor 3 but gets no event for actor 1, who was there already.
    EXPECT_EQ(a.events, (std::vector<std::string>{"connected", "joined", "entered:2", "entered:3"}));
    EXPECT_EQ(b.events, (std::vector<std::string>{"connected", "joined", "entered:3"}));
    EXPECT_EQ(c.events, (std::vector<std::string>{"connected", "joined"}));

    ASSERT_TRUE(ConnectAndWait(d, server.port, {&a, &b, &c}));
    ASSERT_TRUE(d.client.JoinRoom("cave"));
    ASSERT_TRUE(PumpUntil({&a, &b, &c, &d}, [&] { return d.lastError != NetError::None; }));
    EXPECT_EQ(d.lastError, NetError::RoomFull);
    // The code 1 in the event is RoomFull, the same error that `lastError` holds.
    EXPECT_TRUE(d.Has("joinFailed:1"));
    EXPECT_FALSE(d.lastMessage.empty());
    EXPECT_FALSE(d.client.InRoom());
    // A refused join costs only the request: the connection stays ready for another one.
    EXPECT_TRUE(d.client.IsReady());
    EXPECT_EQ(a.client.Members().size(), 3u);
}

TEST_F(RoomService, PlayerLimitHoldsUnderSimultaneousJoins) {
    TestClient host, j1, j2, j3, j4;
    Enter(host, "rush", {}, true);
    std::vector<TestClient*> joiners = {&j1, &j2, &j3, &j4};
    for (TestClient* j : joiners) ASSERT_TRUE(ConnectAndWait(*j, server.port, {&host}));
    // No client is serviced between these requests, so no joiner learns its result before the last
    // one has asked.
    for (TestClient* j : joiners) ASSERT_TRUE(j->client.JoinRoom("rush"));  // all in the same frame
    std::vector<TestClient*> all = {&host, &j1, &j2, &j3, &j4};
    ASSERT_TRUE(PumpUntil(all, [&] {
        // A joiner is settled once it is inside or has an error; waiting for entries alone would
        // never end for the two who are refused.
        for (TestClient* j : joiners)
            if (!j->client.InRoom() && j->lastError == NetError::None) return false;
        return true;
    }));
    int in = 0, full = 0;
    for (TestClient* j : joiners) {
        in += j->client.InRoom();
        full += j->lastError == NetError::RoomFull;
    }
    // The host holds one of the three places, so two of the four joiners fit and two are told the
    // room is full.
    EXPECT_EQ(in, 2);
    EXPECT_EQ(full, 2);
    // A short extra pump gives an entry beyond the limit time to show up before the host's list is
    // counted.
    PumpFor(all, 0.1);
    EXPECT_EQ(host.client.Members().size(), 3u);
}

TEST_F(RoomService, FailedRequestsCarryTheirCodes) {
    TestClient owner, x;
    Enter(owner, "taken", {}, true);
    ASSERT_TRUE(ConnectAndWait(x, server.port, {&owner}));
    struct Case {
        bool create;
        std::string name;
        int limit;
        NetError code;
    } cases[] = {
        {false, "nowhere", 0, NetError::NoSuchRoom},
        {true, "taken", 3, NetError::RoomNameTaken},
        {true, "", 3, NetError::InvalidRequest},
        {true, std::string(65, 'r'), 3, NetError::InvalidRequest},
        {true, "limitless", 0, NetError::InvalidRequest},
        {false, std::string("bad\x01name"), 0, NetError::InvalidRequest},
    };
    for (const Case& k : cases) {
        // One client runs all the cases, so the last error is cleared first; otherwise the wait
        // below would end at once on the old one.
        x.lastError = NetError::None;
        // The call returns true even for a bad name or limit: it only says that the request was
        // taken. The refusal comes afterwards as a notification with its code.
        ASSERT_TRUE(k.create ? x.client.CreateRoom(k.name, k.limit) : x.client.JoinRoom(k.name));
        ASSERT_TRUE(PumpUntil({&owner, &x}, [&] { return x.lastError != NetError::None; })) << k.name;
        EXPECT_EQ(x.lastError, k.code) << k.name << ": " << x.lastMessage;
        EXPECT_EQ(x.events.back(), std::string(k.create ? "createFailed:" : "joinFailed:") + std::to_string(int(k.code)));
        EXPECT_FALSE(x.client.InRoom());
    }
    ASSERT_TRUE(x.client.JoinRoom("taken"));
    // While the first join waits for its answer, a further request is refused by the call itself,
    // unlike the cases above.
    EXPECT_FALSE(x.client.JoinRoom("taken")) << "a second request while one is running";
    EXPECT_FALSE(x.client.CreateRoom("other", 3));
}

TEST_F(RoomService, ConnectionFailuresCarryTheirCodes) {
    // Wrong application id.
    TestClient wrong;
    ASSERT_TRUE(wrong.client.Connect("127.0.0.1", server.port, "someone-else", "cn"));
    // The client connects and is turned away afterwards, so the result is read from the
    // notification and not from Connect.
    ASSERT_TRUE(PumpUntil({&wrong}, [&] { return wrong.lastError != NetError::None; }));
    EXPECT_EQ(wrong.lastError, NetError::WrongAppId);
    EXPECT_FALSE(wrong.client.IsConnected());

    // Nobody answers on the port.
    int sock = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    socklen_t len = sizeof sa;
    getsockname(sock, reinterpret_cast<sockaddr*>(&sa), &len);
    TestClient lonely;
    // Shorter than the 2000 ms a TestClient starts with, so giving up falls well within the 4
    // seconds allowed below.
    lonely.client.SetTimeoutMs(500);
    ASSERT_TRUE(lonely.client.Connect("127.0.0.1", ntohs(sa.sin_port), kAppId, "cn"));
    ASSERT_TRUE(PumpUntil({&lonely}, [&] { return lonely.lastError != NetError::None; }, 4));
    EXPECT_EQ(lonely.lastError, NetError::CannotConnect);
    close(sock);

    // The server goes away under a member of a room.
    TestClient member;
    Enter(member, "brief", {}, true);
    server.Stop();
    ASSERT_TRUE(PumpUntil({&member}, [&] { return member.lastError != NetError::None; }, 4));
    // A connection that had been up ends with ServerGone, while one that never came up ended with
    // CannotConnect above.
    EXPECT_EQ(member.lastError, NetError::ServerGone);
    EXPECT_FALSE(member.client.InRoom());
    EXPECT_FALSE(member.client.IsReady());

    // And our own disconnect says so.
    TestClient self;
    self.client.Disconnect();
    EXPECT_TRUE(self.events.empty()) << "nothing to end while idle";
}

TEST_F(RoomService, PropertiesPropagate) {
    TestClient a, b, c;
    // Published in the lobby, before any room, as the lobby does on connecting.
    ASSERT_TRUE(a.client.SetLocalProperties({{"PlayerName", std::string("Ayla")},
                                             {"PlayerCareer", int32_t(10)},
                                             {"GameVersion", std::string("v1.48")},
                                             {"NetworkState", int32_t(0)},
                                             {"PlaceID", std::string("GP1002")}}));
    Enter(a, "props", {}, true);
    ASSERT_TRUE(ConnectAndWait(b, server.port, {&a}));
    // Set after connecting but before joining; these values must reach the member who is already
    // inside.
    ASSERT_TRUE(b.client.SetLocalProperties({{"PlayerName", std::string("Bram")}, {"PlayerCareer", int32_t(20)}}));
    ASSERT_TRUE(b.client.JoinRoom("props"));
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.InRoom() && a.client.Members().size() == 2; }));

    const Member* aSeenByB = b.client.FindMember(1);
    ASSERT_NE(aSeenByB, nullptr);
    EXPECT_EQ(GetProperty<std::string>(aSeenByB->properties, "PlayerName"), "Ayla");
    EXPECT_EQ(GetProperty<int32_t>(aSeenByB->properties, "PlayerCareer"), 10);
    EXPECT_EQ(GetProperty<std::string>(aSeenByB->properties, "PlaceID"), "GP1002");
    // PlayerName holds a string, so a read as an integer gives nothing and does not convert.
    EXPECT_FALSE(GetProperty<int32_t>(aSeenByB->properties, "PlayerName")) << "typed read of another type";
    const Member* bSeenByA = a.client.FindMember(2);
    ASSERT_NE(bSeenByA, nullptr);
    EXPECT_EQ(GetProperty<std::string>(bSeenByA->properties, "PlayerName"), "Bram");

    // Changes in the room reach the others and the writer's own listeners.
    ASSERT_TRUE(b.client.SetLocalProperties(
        {{"Host", false}, {"NetworkState", int32_t(2)}, {"Spot", Vector3{1, 2, 3}}, {"Ratio", 0.5f}, {"Big", 2.25}}));
    // The listener gets a table of changes and records one event per key, so waiting for
    // NetworkState also covers the other keys set in the same call.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.Has("props:2:NetworkState") && b.Has("props:2:NetworkState"); }));
    bSeenByA = a.client.FindMember(2);
    EXPECT_EQ(GetProperty<int32_t>(bSeenByA->properties, "NetworkState"), 2);
    EXPECT_EQ(GetProperty<bool>(bSeenByA->properties, "Host"), false);
    EXPECT_EQ(GetProperty<Vector3>(bSeenByA->properties, "Spot"), (Vector3{1, 2, 3}));
    EXPECT_EQ(GetProperty<float>(bSeenByA->properties, "Ratio"), 0.5f);
    EXPECT_EQ(GetProperty<double>(bSeenByA->properties, "Big"), 2.25);
    EXPECT_EQ(GetProperty<std::string>(bSeenByA->properties, "PlayerName"), "Bram") << "untouched keys stay";
    EXPECT_TRUE(a.Has("props:2:Host"));
    EXPECT_FALSE(a.Has("props:2:PlayerName")) << "only changed keys are reported";

    // A change made while the join is on its way still arrives.
    ASSERT_TRUE(ConnectAndWait(c, server.port, {&a, &b}));
    ASSERT_TRUE(c.client.JoinRoom("props"));
    // Nothing is pumped between the join and this call, so the change is made before the client
    // knows that it is inside.
    ASSERT_TRUE(c.client.SetLocalProperties({{"NetworkState", int32_t(1)}}));
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] {
        // The member is not found until the third client has entered, so the pointer is tested
        // before its properties are read.
        const Member* m = a.client.FindMember(3);
        return m && GetProperty<int32_t>(m->properties, "NetworkState") == 1;
    }));

    // Tables past the limits are refused whole.
    Properties tooMany;
    for (int k = 0; k < 40; ++k) tooMany["k" + std::to_string(k)] = int32_t(k);
    EXPECT_FALSE(b.client.SetLocalProperties(tooMany));
    EXPECT_FALSE(b.client.SetLocalProperties({{"Name", std::string(300, 'x')}}));
    // The refused table leaves nothing behind, not even its first key.
    EXPECT_FALSE(b.client.LocalProperties().count("k0"));
}

TEST_F(RoomService, InstantiateStreamAndDestroyReachEveryCopy) {
    TestClient a, b, c, late;
    // Room for four, because a late member joins the three later on.
    Enter(a, "objects", {}, true, 4);
    Enter(b, "objects", {&a}, false);
    Enter(c, "objects", {&a, &b}, false);
    std::vector<TestClient*> room = {&a, &b, &c};

    auto hero = a.client.Instantiate("Hero/Warrior", {1, 2, 3}, Quaternion::Identity());
    ASSERT_TRUE(hero);
    EXPECT_TRUE(hero->IsMine());
    EXPECT_NE(hero->Id(), 0u);
    // The id is known as soon as Instantiate returns, before anything is pumped; the state table
    // below is keyed by it.
    uint32_t heroId = hero->Id();
    std::string heroKey = "Hero/Warrior#" + std::to_string(heroId);
    // The state writer looks this entry up by id and writes nothing until it exists, so setting it
    // is what starts the hero's stream.
    a.own[heroId] = HeroState{3.5f, 7, 2, true, 12.5f, {1, 2, 3}, Quaternion::Euler(0, 90, 0), "warrior"};

    // The last argument makes this a room object. It has no owning member, which is why its copies
    // are recorded with owner 0.
    auto slime = a.client.Instantiate("Monster/Slime", {5, 0, 5}, Quaternion::Identity(), true);
    ASSERT_TRUE(slime);
    EXPECT_TRUE(slime->IsRoomObject());
    uint32_t slimeId = slime->Id();

    auto archer = b.client.Instantiate("Hero/Archer", {0, 0, 0}, Quaternion::Identity());
    ASSERT_TRUE(archer);
    uint32_t archerId = archer->Id();
    b.own[archerId] = HeroState{1, 1, 1, false, 1, {9, 9, 9}, {}, "archer"};
    EXPECT_NE(archerId, heroId) << "ids come from the server, unique in the room";

    EXPECT_FALSE(b.client.Instantiate("Monster/Slime", {}, {}, true)) << "only the master makes room objects";
    EXPECT_FALSE(b.client.Instantiate("../secret", {}, {})) << "unsafe template names are refused";

    ASSERT_TRUE(PumpUntil(room, [&] {
        // Whole states are compared, so a field lost or swapped on the way keeps this wait from
        // ending.
        return b.seen[heroId] == a.own[heroId] && c.seen[heroId] == a.own[heroId] && a.seen[archerId] == b.own[archerId] &&
               c.seen[archerId] == b.own[archerId];
    }));
    // The second client's own archer comes first: it was made locally at once, while the hero and
    // the slime became known only when the client was pumped.
    EXPECT_EQ(b.created, (std::vector<std::string>{"Hero/Archer#" + std::to_string(archerId) + ":own:2", heroKey + ":copy:1",
                                                   "Monster/Slime#" + std::to_string(slimeId) + ":copy:0"}));
    auto slimeOnB = b.client.Find(slimeId);
    ASSERT_TRUE(slimeOnB);
    EXPECT_FALSE(slimeOnB->IsMine());
    // A room object belongs to whoever is master, here the first client.
    EXPECT_TRUE(slime->IsMine());
    EXPECT_EQ(b.client.Find(heroId)->SpawnPosition(), (Vector3{1, 2, 3}));
    EXPECT_FALSE(b.client.Destroy(*b.client.Find(heroId))) << "a copy cannot destroy";

    // The stream keeps following the owner.
    a.own[heroId].speed = 6;
    a.own[heroId].anim = 11;
    ASSERT_TRUE(PumpUntil(room, [&] { return b.seen[heroId].anim == 11 && c.seen[heroId].anim == 11; }));
    EXPECT_EQ(c.seen[heroId].speed, 6);
    EXPECT_EQ(a.reads.count(heroId), 0u) << "the owner never reads its own stream";

    // A member who joins later gets every object that exists and its stream.
    room.push_back(&late);
    // Enter adds the late client to its own list, so it is passed the other three and not `room`,
    // which already holds it.
    Enter(late, "objects", {&a, &b, &c}, false);
    ASSERT_TRUE(PumpUntil(room, [&] { return late.seen[heroId] == a.own[heroId] && late.seen[archerId] == b.own[archerId]; }));
    // Three objects: two heroes and the slime. The slime has no state entry, so only the count
    // shows that it arrived.
    EXPECT_EQ(late.created.size(), 3u);

    ASSERT_TRUE(a.client.Destroy(*hero));
    // The caller still holds the object after destroying it; it now reports that it is no longer
    // alive. The owner's own hook runs at once, before the others hear of it.
    EXPECT_FALSE(hero->IsAlive());
    EXPECT_EQ(a.destroyed, (std::vector<std::string>{heroKey}));
    ASSERT_TRUE(PumpUntil(room, [&] { return b.destroyed.size() == 1 && c.destroyed.size() == 1 && late.destroyed.size() == 1; }));
    for (TestClient* x : {&b, &c, &late}) {
        EXPECT_EQ(x->destroyed, (std::vector<std::string>{heroKey}));
        EXPECT_FALSE(x->client.Find(heroId));
        // Only the hero goes; the room object stays.
        EXPECT_TRUE(x->client.Find(slimeId));
    }
}

TEST_F(RoomService, RemoteCallsArriveInOrderWithOverloadAndSender) {
    TestClient a, b, c;
    Enter(a, "calls", {}, true);
    Enter(b, "calls", {&a}, false);
    Enter(c, "calls", {&a, &b}, false);
    std::vector<TestClient*> room = {&a, &b, &c};
    auto archer = b.client.Instantiate("Hero/Archer", {}, {});
    ASSERT_TRUE(archer);
    uint32_t id = archer->Id();
    ASSERT_TRUE(PumpUntil(room, [&] { return a.client.Find(id) && c.client.Find(id); }));
    auto target = a.client.Find(id);
    std::string k = "Hero/Archer#" + std::to_string(id) + ":";

    std::vector<std::string> expectRemote, expectLocal;
    // Forty numbered calls go out before anything is pumped, so a lost, repeated or swapped one
    // shows up in the list of numbers.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(a.client.Call(*target, "Count", Target::All, int32_t(i)));
        expectRemote.push_back(k + "Count(" + std::to_string(i) + ")@1");
        // The trailing L marks a call that ran directly on the caller's own copy; the number after
        // @ is the sending actor.
        expectLocal.push_back(k + "Count(" + std::to_string(i) + ")@1L");
    }
    // The enum travels as an integer. The receivers bind SufferBlackHole for a float and for a
    // vector, so this call goes out but runs nowhere, and neither list of expected calls has an
    // entry for it.
    enum class Element { Physic = 0, Water = 1, Fire = 2 };
    ASSERT_TRUE(a.client.Call(*target, "SufferBlackHole", Target::All, 2.5f));
    ASSERT_TRUE(a.client.Call(*target, "SufferBlackHole", Target::Others, Vector3{4, 5, 6}));
    ASSERT_TRUE(a.client.Call(*target, "SufferBlackHole", Target::Others, Element::Fire)) << "no receiver takes an int";
    ASSERT_TRUE(a.client.Call(*target, "GenEffect", Target::All, "Transfer", Vector3{7, 0, 0}));
    ASSERT_TRUE(a.client.Call(*target, "Mixed", Target::Others, 1.25, Vector2{0, 3}, Quaternion::Identity(), true));
    expectRemote.push_back(k + "SufferBlackHole(f 2.500000)@1");
    expectRemote.push_back(k + "SufferBlackHole(v 4.000000,5.000000,6.000000)@1");
    expectRemote.push_back(k + "GenEffect(Transfer,7.000000)@1");
    expectRemote.push_back(k + "Mixed(1.250000,3.000000,1.000000,true)@1");
    // Only the calls to All run on the caller too, so the local list leaves out those sent to
    // Others.
    expectLocal.push_back(k + "SufferBlackHole(f 2.500000)@1L");
    expectLocal.push_back(k + "GenEffect(Transfer,7.000000)@1L");

    // The caller's own copy ran the calls to All at once, before any frame.
    EXPECT_EQ(a.calls, expectLocal);

    ASSERT_TRUE(PumpUntil(room, [&] { return b.calls.size() >= expectRemote.size() && c.calls.size() >= expectRemote.size(); }));
    // The wait above ends at the expected count; this extra time lets a surplus call arrive, so
    // that the exact comparison can catch it.
    PumpFor(room, 0.05);
    EXPECT_EQ(b.calls, expectRemote);
    EXPECT_EQ(c.calls, expectRemote);

    // The owner calls too; receivers read who sent it.
    ASSERT_TRUE(b.client.Call(*archer, "Count", Target::Others, int32_t(99)));
    ASSERT_TRUE(PumpUntil(room, [&] { return a.calls.size() == expectLocal.size() + 1 && c.calls.size() == expectRemote.size() + 1; }));
    EXPECT_EQ(a.calls.back(), k + "Count(99)@2");
    EXPECT_EQ(c.calls.back(), k + "Count(99)@2");
    EXPECT_EQ(b.calls.size(), expectRemote.size()) << "Others skips the sender";
}

// A frame's spawns, calls and destroys travel in batches: more than one batch holds splits
// into several, and a message that is not batched sends what is held first, so the copy is
// made before its calls and goes after the last of them.
TEST_F(RoomService, AFramesObjectTrafficArrivesInOrderAcrossItsBatches) {
    TestClient a, b;
    Enter(a, "order", {}, true);
    Enter(b, "order", {&a}, false);
    std::vector<TestClient*> room = {&a, &b};
    auto shot = a.client.Instantiate("Arrow", {}, {});
    ASSERT_TRUE(shot);
    const std::string k = "Arrow#" + std::to_string(shot->Id()) + ":";
    std::vector<std::string> expect;
    for (int i = 0; i < 60; ++i) {  // some 55 KB: four batches
        // Letter and position both change with `i`: call 27 has the letter b like call 1 but
        // another x, so two calls cannot be mistaken for each other.
        std::string name(900, char('a' + i % 26));
        ASSERT_TRUE(a.client.Call(*shot, "GenEffect", Target::Others, name, Vector3{(float)i, 0, 0}));
        expect.push_back(k + "GenEffect(" + name + "," + std::to_string((float)i) + ")@1");
    }
    // This is the message outside the batches. The sixty calls before it have to go out first, and
    // the Count and the destroy after it have to stay behind.
    ASSERT_TRUE(a.client.SetLocalProperties({{"Mark", int32_t(1)}}));
    ASSERT_TRUE(a.client.Call(*shot, "Count", Target::Others, int32_t(60)));
    expect.push_back(k + "Count(60)@1");
    ASSERT_TRUE(a.client.Destroy(*shot));
    // The destroy was sent last, so once it has been seen everything before it must have run; the
    // comparison needs no further pumping.
    ASSERT_TRUE(PumpUntil(room, [&] { return !b.destroyed.empty(); }));
    EXPECT_EQ(b.created, (std::vector<std::string>{"Arrow#" + std::to_string(shot->Id()) + ":copy:1"}));
    EXPECT_EQ(b.calls, expect);
    EXPECT_EQ(b.client.FindMember(1)->properties.count("Mark"), 1u);
}

TEST_F(RoomService, NonOwnerStreamAndDestroyAreDropped) {
    TestClient a, c;
    Enter(a, "den", {}, true);
    Enter(c, "den", {&a}, false);
    auto hero = a.client.Instantiate("Hero/Warrior", {}, {});
    auto slime = a.client.Instantiate("Monster/Slime", {}, {}, true);
    ASSERT_TRUE(hero && slime);
    a.own[hero->Id()] = HeroState{1, 2, 3, true, 4, {5, 6, 7}, {}, "real"};
    a.own[slime->Id()] = HeroState{0, 1, 0, false, 0, {}, {}, "slime"};
    // The genuine states are in place before the forging starts, so a difference found later can
    // only come from the forged traffic.
    ASSERT_TRUE(PumpUntil({&a, &c}, [&] { return c.seen[hero->Id()] == a.own[hero->Id()] && c.reads[slime->Id()] > 0; }));

    // A member that speaks the protocol by hand and tries to act for others.
    RawPeer raw;
    ASSERT_TRUE(raw.Connect(server.port));
    ASSERT_TRUE(raw.Greet());
    raw.Send(wire::Encode(wire::JoinRoom{"den", {}}));
    ASSERT_TRUE(raw.WaitFor(wire::Msg::RoomEntered));
    ASSERT_TRUE(PumpUntil({&a, &c}, [&] { return a.client.Members().size() == 3; }));
    wire::RoomEntered entered;
    // The raw peer has no RoomClient to keep its room data, so the entry message is decoded by
    // hand: the type byte is read first, then the body. It gives the peer's actor number and the
    // first id it was granted.
    for (auto& m : raw.received)
        if (m[0] == uint8_t(wire::Msg::RoomEntered)) {
            wire::Reader r(m);
            wire::Msg t;
            wire::ReadType(r, t);
            ASSERT_TRUE(wire::Decode(r, entered));
        }

    // The fields follow the order that TestClient's reader expects. A forged state that got
    // through would therefore be accepted and show a speed of 999 and the label "forged", not be
    // dropped for its shape.
    StateWriter fake;
    fake.Write(999.0f);
    fake.Write(int32_t(0));
    fake.Write(int32_t(0));
    fake.Write(false);
    fake.Write(0.0f);
    fake.Write(Vector3{});
    fake.Write(Quaternion{});
    fake.Write("forged");
    wire::State forged;
    forged.entries = {{hero->Id(), fake.Bytes()}, {slime->Id(), fake.Bytes()}};
    // The attempts repeat for half a second because the forged state is sent unreliably and a
    // single one might be lost. The two clients are pumped in between, so genuine traffic runs
    // alongside.
    double until = Now() + 0.5;
    while (Now() < until) {
        raw.Send(wire::Encode(forged), false, wire::kChannelState);
        raw.Send(wire::Encode(wire::Despawn{hero->Id()}));
        raw.Send(wire::Encode(wire::Despawn{slime->Id()}));
        raw.Send(wire::Encode(wire::Spawn{hero->Id(), false, "Hero/Fake", {}, {}}));         // id in use
        raw.Send(wire::Encode(wire::Spawn{entered.idFirst + 5000, false, "Hero/Fake", {}, {}}));  // not granted
        raw.Send(wire::Encode(wire::Spawn{entered.idFirst, true, "Monster/Fake", {}, {}}));     // not master
        raw.Service(1);
        PumpFor({&a, &c}, 0.01);
    }
    for (TestClient* x : {&a, &c}) {
        EXPECT_TRUE(x->destroyed.empty());
        EXPECT_TRUE(x->client.Find(hero->Id()));
        EXPECT_TRUE(x->client.Find(slime->Id()));
        // Still just the hero and the slime: none of the three made-up spawns was taken.
        EXPECT_EQ(x->client.ObjectCount(), 2u);
    }
    EXPECT_EQ(c.seen[hero->Id()], a.own[hero->Id()]) << "the forged state never reached a copy";
    EXPECT_EQ(c.seen[slime->Id()], a.own[slime->Id()]);
    EXPECT_EQ(a.reads.count(hero->Id()), 0u);

    // The same peer's own object, with an id it was granted, goes through: the checks, not the
    // framing, stopped the rest.
    raw.Send(wire::Encode(wire::Spawn{entered.idFirst + 1, false, "Hero/Mine", {}, {}}));
    // PumpUntil services only the TestClients, so the raw peer is serviced inside the condition;
    // otherwise its spawn might not go out.
    ASSERT_TRUE(PumpUntil({&a, &c}, [&] { raw.Service(); return c.client.ObjectCount() == 3; }));
    EXPECT_EQ(c.client.Find(entered.idFirst + 1)->OwnerActor(), entered.localActor);
}

// Ends the connection, from inside the notification, when the member that leaves is the
// master (the room screen's "the host left"), judged by the server's master, not a property.
struct HostWatcher : RoomListener {
    RoomClient& client;
    // The watcher holds a reference to the client and unregisters from it when destroyed, so it
    // must go before the client does. Declaring it after the client ensures that order.
    explicit HostWatcher(RoomClient& c) : client(c) { client.AddListener(this); }
    ~HostWatcher() override { client.RemoveListener(this); }
    void OnMemberLeft(const Member& m) override {
        // The leaver is reported before the new master is, so MasterActor still names the old one
        // here. Once the new master was set, this test could no longer recognise the host.
        if (m.actor == client.MasterActor()) client.Disconnect();
    }
};

TEST_F(RoomService, MasterLeavesAndTheOldestRemainingBecomesMaster) {
    TestClient a, b, c;
    Enter(a, "hall", {}, true);
    Enter(b, "hall", {&a}, false);
    Enter(c, "hall", {&a, &b}, false);
    std::vector<TestClient*> room = {&a, &b, &c};
    HostWatcher watcher(c.client);
    auto hero = a.client.Instantiate("Hero/Warrior", {}, {});
    auto slime = a.client.Instantiate("Monster/Slime", {}, {}, true);
    ASSERT_TRUE(hero && slime);
    uint32_t heroId = hero->Id(), slimeId = slime->Id();
    ASSERT_TRUE(PumpUntil(room, [&] { return b.client.ObjectCount() == 2 && c.client.ObjectCount() == 2; }));
    // Earlier entries are dropped, so the exact lists below begin with the master leaving.
    b.events.clear();
    c.events.clear();

    ASSERT_TRUE(a.client.LeaveRoom());
    EXPECT_FALSE(a.client.InRoom());
    EXPECT_TRUE(a.client.IsReady());
    // Both go on the leaver's side, the room object too, although that one lives on in the room.
    EXPECT_EQ(a.destroyed.size(), 2u) << "leaving drops the local copies";
    ASSERT_TRUE(PumpUntil(room, [&] { return b.Has("left:3") && c.Has("disconnected:11"); }));

    // b: the host's objects went first, then the host, then b became master; c left on its own.
    EXPECT_EQ(b.events, (std::vector<std::string>{"left:1", "master:2", "left:3"}));
    EXPECT_EQ(b.destroyed, (std::vector<std::string>{"Hero/Warrior#" + std::to_string(heroId)}))
        << "the leaver's objects go, room objects stay";
    // There is no "master:2" here: the client ended its connection inside the "left" notification.
    // The code 11 is what its own Disconnect reports.
    EXPECT_EQ(c.events, (std::vector<std::string>{"left:1", "disconnected:11"}));
    EXPECT_FALSE(c.client.IsConnected());
    EXPECT_EQ(Actors(b.client), (std::vector<int>{2}));
    EXPECT_TRUE(b.client.IsMasterClient());
    auto slimeOnB = b.client.Find(slimeId);
    ASSERT_TRUE(slimeOnB);
    // The room object was not sent again; the second client's copy became its own when it became
    // master, and so it may now destroy it.
    EXPECT_TRUE(slimeOnB->IsMine()) << "room objects follow the master";
    EXPECT_TRUE(b.client.Destroy(*slimeOnB));
}

// Sets the server's peer timeout, so that a member who falls silent is given up within the few
// seconds the test waits.
class VanishingRoom : public RoomService {
protected:
    VanishingRoom() : RoomService({"--peer-timeout", "800"}) {}
};

TEST_F(VanishingRoom, AClientThatVanishesIsReportedAsLeft) {
    // The fork comes before the parent makes a client of its own, so the two processes share no
    // connection.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The member that will vanish: joins as soon as the room exists, makes its hero, then
        // runs until it is killed.
        TestClient v;
        v.client.Connect("127.0.0.1", server.port, kAppId, "cn");
        size_t tries = 0;
        bool spawned = false;
        // The child ends by itself after ten seconds if the parent never gets to kill it.
        double end = Now() + 10;
        while (Now() < end) {
            v.client.Service();
            size_t failures = 0;
            // A new join is asked for only when every earlier one has been refused. At the start
            // both counts are 0, so it asks and `tries` becomes 1; the next request waits until
            // one "joinFailed" is recorded. This covers the time before the parent has created the
            // room.
            for (auto& e : v.events) failures += e.rfind("joinFailed", 0) == 0;
            if (v.client.IsReady() && !v.client.InRoom() && failures == tries) {
                v.client.JoinRoom("ghost");
                ++tries;
            }
            // A spawn that returns nothing leaves `spawned` false and is tried again on the next
            // pass.
            if (v.client.InRoom() && !spawned) spawned = v.client.Instantiate("Hero/Mage", {}, {}) != nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Leaves without running destructors. The child has a copy of the fixture, and its
        // ServerProcess would stop the server the parent is still using.
        _exit(0);
    }
    TestClient a;
    Enter(a, "ghost", {}, true);
    // The result is kept and asserted only after the child has been killed and reaped, so a
    // failure here leaves no child running.
    bool met = PumpUntil({&a}, [&] { return a.Has("entered:2") && a.client.ObjectCount() == 1; }, 5);
    // A killed process sends no goodbye, so the server can only notice its silence.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(met);
    double killed = Now();
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Has("left:2"); }, 5));
    EXPECT_LT(Now() - killed, 4.0);
    // The vanished member's hero goes with it, as it would after an ordinary leave.
    EXPECT_EQ(a.destroyed.size(), 1u);
    EXPECT_EQ(Actors(a.client), (std::vector<int>{1}));
    EXPECT_TRUE(a.client.IsMasterClient());
}

TEST_F(RoomService, AHostileClientLeavesTheServerUpAndTheRoomUntouched) {
    TestClient a, b;
    Enter(a, "safe", {}, true);
    Enter(b, "safe", {&a}, false);
    auto hero = a.client.Instantiate("Hero/Warrior", {}, {});
    ASSERT_TRUE(hero);
    a.own[hero->Id()] = HeroState{1, 2, 3, false, 4, {1, 1, 1}, {}, "steady"};
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.seen[hero->Id()] == a.own[hero->Id()]; }));
    // Snapshots from before the onslaught. Afterwards the lists must be equal, so a single extra
    // event or call in the room fails the test.
    auto eventsA = a.events, eventsB = b.events;
    auto callsB = b.calls;

    // The fixed seed repeats the same sequence of bytes; how far a run gets through it depends on
    // the time.
    std::mt19937 rng(20240611);
    auto randomBytes = [&](size_t n) {
        std::vector<uint8_t> v(n);
        for (auto& x : v) x = static_cast<uint8_t>(rng());
        return v;
    };
    // Valid messages that a mutation turns into near misses.
    std::vector<std::vector<uint8_t>> samples = {
        wire::Encode(wire::Hello{limits::kProtocolVersion, kAppId, "cn"}),
        wire::Encode(wire::CreateRoom{"zz-hostile-zz", 3, {{"k", int32_t(1)}}}),
        wire::Encode(wire::JoinRoom{"zz-hostile-zz", {}}),
        wire::Encode(wire::SetProperties{{{"NetworkState", int32_t(3)}, {"PlayerName", std::string("x")}}}),
        wire::Encode(wire::Spawn{1, true, "Hero/X", {}, {}}),
        wire::Encode(wire::Despawn{hero->Id()}),
        wire::Encode(wire::Call{hero->Id(), "BeAttack", {int32_t(1), 2.0f, 3.0f, true, false}}),
        wire::Encode(wire::CallRelay{hero->Id(), 1, "ReduceHPRPC", {1.0f, true}}),
        wire::Encode(wire::State{{{hero->Id(), std::vector<uint8_t>(20, 3)}}}),
        wire::Encode(wire::RoomEntered{"safe", 3, 1, 1, {{1, {}}}, 1, 1024}),
        wire::EncodeRequestIds(),
        wire::EncodeLeaveRoom(),
        BatchOf({wire::Encode(wire::Spawn{1, true, "Hero/X", {}, {}}), wire::Encode(wire::Despawn{hero->Id()}),
                 wire::Encode(wire::Call{hero->Id(), "ReduceHPRPC", {1.0f, true}})}),
    };

    // Three peers of different standing: one is greeted and asks for a room, one never says hello,
    // and one gives an application id the server does not serve.
    RawPeer welcomed, stranger, wrongApp;
    ASSERT_TRUE(welcomed.Connect(server.port));
    ASSERT_TRUE(welcomed.Greet());
    welcomed.Send(wire::Encode(wire::CreateRoom{"zz-hostile-zz", 3, {}}));
    ASSERT_TRUE(stranger.Connect(server.port));
    ASSERT_TRUE(wrongApp.Connect(server.port));
    wrongApp.Send(wire::Encode(wire::Hello{limits::kProtocolVersion, "not-this-game", "cn"}));

    // A plain UDP socket, so that junk also reaches the server's port outside any ENet connection.
    int udp = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(server.port);

    double end = Now() + 3;
    size_t sent = 0;
    while (Now() < end) {
        for (int i = 0; i < 20; ++i, ++sent) {
            std::vector<uint8_t> msg;
            // Half of the messages are random bytes, short ones up to 63 or longer ones up to
            // 1999. The other half start from a valid sample, which gets further into decoding
            // than noise would.
            switch (rng() % 4) {
                case 0: msg = randomBytes(rng() % 64); break;
                case 1: msg = randomBytes(rng() % 2000); break;
                default: {
                    msg = samples[rng() % samples.size()];
                    int flips = 1 + rng() % 3;
                    // The XOR value runs from 1 to 255 and is never 0, so each flip really changes
                    // its byte.
                    for (int f = 0; f < flips && !msg.empty(); ++f) msg[rng() % msg.size()] ^= uint8_t(1 + rng() % 255);
                    // About a quarter of the samples get a new length, from 0 up to 7 bytes more
                    // than they had: cut short, or padded with 0xff.
                    if (rng() % 4 == 0) msg.resize(rng() % (msg.size() + 8), 0xff);
                }
            }
            bool reliable = rng() % 2;
            // RawPeer ignores a send once it is disconnected, so the loop carries on even when the
            // server has dropped this peer.
            welcomed.Send(msg, reliable, reliable ? wire::kChannelReliable : wire::kChannelState);
            stranger.Send(randomBytes(rng() % 300), rng() % 2);
            std::vector<uint8_t> junk = randomBytes(1 + rng() % 1400);
            sendto(udp, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        }
        // `sent` grows by 20 each pass, so the oversized messages go out on every twentieth pass.
        if (sent % 400 == 0) {
            welcomed.Send(randomBytes(17 * 1024 + rng() % 4096));  // over the message limit
            stranger.Send(randomBytes(300 * 1024));                // over the packet limit
        }
        welcomed.Service();
        stranger.Service();
        wrongApp.Service();
        // The two members are pumped throughout, so their connections stay up and the hero's
        // stream runs during the noise.
        PumpFor({&a, &b}, 0.002);
    }
    close(udp);

    EXPECT_TRUE(server.Alive());
    EXPECT_EQ(a.events, eventsA);
    EXPECT_EQ(b.events, eventsB);
    EXPECT_EQ(b.calls, callsB);
    EXPECT_TRUE(a.destroyed.empty() && b.destroyed.empty());
    EXPECT_EQ(a.client.ObjectCount(), 1u);
    EXPECT_EQ(b.client.ObjectCount(), 1u);
    EXPECT_EQ(b.seen[hero->Id()], a.own[hero->Id()]);
    EXPECT_EQ(Actors(b.client), (std::vector<int>{1, 2}));

    // Still serving: the next member is actor 3 (nobody else got in) and the stream flows.
    TestClient c;
    Enter(c, "safe", {&a, &b}, false);
    EXPECT_EQ(c.client.LocalActor(), 3);
    ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return c.seen[hero->Id()] == a.own[hero->Id()]; }));
}

}  // namespace

namespace {

// Hostile clients that connect, make a room full of objects, send oversized and broken
// messages and leave (half of them by vanishing), over and over.
class Churn : public ::testing::Test {
protected:
    // The log goes to a file so that its lines can be counted. The process id in the name keeps
    // test processes running at the same time apart.
    Churn() : server({"--peer-timeout", "800"}, LogPath()) {}
    static std::string LogPath() { return "/tmp/zarn-churn-" + std::to_string(getpid()) + ".log"; }
    void SetUp() override { ASSERT_TRUE(server.Running()) << "zarn-server did not start"; }
    void TearDown() override {
        // The server is stopped before its log is removed. The fixture's own destructor calls Stop
        // again, which then finds no process and does nothing.
        server.Stop();
        std::remove(LogPath().c_str());
    }
    size_t LogLines() {
        std::ifstream in(LogPath());
        size_t n = 0;
        for (std::string line; std::getline(in, line);) ++n;
        return n;
    }

    // One hostile visit; returns whether it got in.
    static bool Visit(uint16_t port, int who, int round, std::mt19937& rng) {
        // The peer lives only for this visit. Its destructor closes the socket without a goodbye,
        // which is how half of the visits vanish.
        RawPeer p;
        if (!p.Connect(port) || !p.Greet()) return false;
        p.Send(wire::Encode(wire::CreateRoom{"churn-" + std::to_string(who) + "-" + std::to_string(round), 16, {}}));
        // The result is not checked: the rest is sent whether or not the room was made.
        p.WaitFor(wire::Msg::RoomEntered);
        for (uint32_t id = 1; id <= 30; ++id)
            p.Send(wire::Encode(wire::Spawn{id, false, "Effect/Churn" + std::string(100, 'x'), {}, {}}));
        std::vector<uint8_t> big(200 * 1024, 7);  // under the transport's limit, over a message's
        p.Send(big);
        p.Send(big, true, wire::kChannelState);
        for (int i = 0; i < 30; ++i) p.Send(std::vector<uint8_t>(1 + rng() % 40, uint8_t(rng())));
        // One short service hands the queued messages to the socket; the peer does not stay to see
        // that they all arrive.
        p.Service(5);
        if (round % 2) p.Disconnect();  // otherwise it vanishes and times out
        return true;
    }

    ServerProcess server;
};

TEST_F(Churn, MemoryPerPeerIsBoundedAndReturnedAndTheLogIsRateLimited) {
    // Gives the new server a moment to settle before its memory and log are taken as the base for
    // the later figures.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const long base = server.ResidentKiB();
    // A size of 0 means that it could not be read, and the differences below would then mean
    // nothing.
    ASSERT_GT(base, 0);
    const size_t baseLines = LogLines();
    std::atomic<long> peak{0};
    std::atomic<int> visits{0};
    std::vector<std::thread> hostile;
    const double end = Now() + 4;
    for (int who = 0; who < 20; ++who)
        hostile.emplace_back([&, who] {
            // Each thread has its own generator, seeded with its number, so nothing random is
            // shared between threads.
            std::mt19937 rng(who);
            for (int round = 0; Now() < end; ++round) {
                if (Visit(server.port, who, round, rng)) ++visits;
                long rss = server.ResidentKiB();
                // Raises the shared peak without a lock. If another thread changed it first, the
                // exchange fails and loads the new value into `seen`: a thread with 120 stops when
                // it finds 150 there, while one with 170 tries again.
                for (long seen = peak.load(); rss > seen && !peak.compare_exchange_weak(seen, rss);) {
                }
            }
        });
    for (auto& t : hostile) t.join();
    // Everyone has gone; the vanished ones time out, and the server gives the memory back.
    long after = server.ResidentKiB();
    // Waits up to five seconds for the size to fall within 3 MiB of the base, reading it again on
    // each pass, and stops early once it does.
    for (double until = Now() + 5; after - base >= 3 * 1024 && Now() < until; after = server.ResidentKiB())
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const size_t lines = LogLines() - baseLines;
    EXPECT_TRUE(server.Alive());
    // Guards the figures below: a server that let hardly anyone in would pass them without having
    // been loaded.
    ASSERT_GT(visits.load(), 100) << "too few visits to show anything";
    // Each peer holds a bounded share (its room, a few messages in the transport) and gives
    // it back when it goes. Under the address sanitizer the server's resident size counts the
    // sanitizer's quarantine of freed blocks and its shadow memory, so the figures are checked
    // in the plain build only.
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(peak.load() - base, 16 * 1024) << "base " << base << " KiB, peak " << peak.load() << " KiB";
    EXPECT_LT(after - base, 3 * 1024) << "base " << base << " KiB, after " << after << " KiB";
#endif
    // A few lines a second, not a couple of dozen per visit.
    EXPECT_LT(lines, 200u) << lines << " log lines for " << visits.load() << " visits";
    std::printf("churn: %d visits; resident %ld KiB at start, %ld at peak, %ld after; %zu log lines\n", visits.load(),
                base, peak.load(), after, lines);
}


// A loopback relay between one client and the server that loses one datagram on demand,
// and its resends too for a while, as a starved server's socket would.
class LossyRelay {
public:
    explicit LossyRelay(uint16_t serverPort) {
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
        m_server = a;
        m_server.sin_port = htons(serverPort);
        // The thread starts last, when the socket and the server's address it uses are set.
        m_thread = std::thread([this] { Run(); });
    }
    ~LossyRelay() {
        // The thread looks at the flag at least once per poll of 5 ms when idle, so the join is
        // short. The socket is closed only after the join, so the thread never polls a closed one.
        m_stop = true;
        m_thread.join();
        close(m_fd);
    }
    // The client's next datagram with reliable messages is lost, and every datagram with
    // one of those messages for `seconds` after.
    void LoseNext(double seconds) {
        // The duration is stored before `m_lose` is raised, because the relay thread reads it
        // right after seeing that flag. `m_lossEnd` stays on the caller's side and is not touched
        // by the thread.
        m_loseFor = seconds;
        m_lossEnd = Now() + seconds;
        m_lose = true;
    }
    // When the loss asked for last ends, at the latest.
    double lossEnd() const { return m_lossEnd; }
    uint16_t port = 0;

private:
    // The reliable sequence numbers of the messages in one datagram.
    static std::vector<uint16_t> Reliable(const uint8_t* d, size_t n) {
        std::vector<uint16_t> seqs;
        auto u16 = [&](size_t o) { return static_cast<uint16_t>((d[o] << 8) | d[o + 1]); };
        if (n < 2) return seqs;
        // The datagram header is 4 bytes when its first word has the sent-time flag and 2 bytes
        // when it has not; the commands follow directly.
        size_t at = (u16(0) & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader) : 2;
        while (at + sizeof(ENetProtocolCommandHeader) <= n) {
            const uint8_t command = d[at] & ENET_PROTOCOL_COMMAND_MASK;
            size_t size = enet_protocol_command_size(command);
            // An unknown command or one that runs past the end stops the walk; the numbers found
            // up to there are still returned.
            if (size == 0 || at + size > n) break;
            // Only whole reliable messages are collected. With a 4-byte header and one of 100
            // payload bytes, the next command starts at 4 + 6 + 100 = 110. The other kinds that
            // carry data are measured just to step over them.
            if (command == ENET_PROTOCOL_COMMAND_SEND_RELIABLE) {
                seqs.push_back(u16(at + offsetof(ENetProtocolCommandHeader, reliableSequenceNumber)));
                size += u16(at + offsetof(ENetProtocolSendReliable, dataLength));
            } else if (command == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE) {
                size += u16(at + offsetof(ENetProtocolSendUnreliable, dataLength));
            } else if (command == ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED) {
                size += u16(at + offsetof(ENetProtocolSendUnsequenced, dataLength));
            } else if (command == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT ||
                       command == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT) {
                size += u16(at + offsetof(ENetProtocolSendFragment, dataLength));
            }
            at += size;
        }
        return seqs;
    }
    void Run() {
        std::vector<uint8_t> buf(65536);
        // These locals belong to the relay thread alone, so they need no lock; only the request
        // for a loss comes from outside.
        std::vector<uint16_t> lost;
        double lostUntil = 0;
        sockaddr_in client{};
        bool haveClient = false;
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 5) <= 0) continue;
            sockaddr_in from{};
            socklen_t n = sizeof from;
            ssize_t len = recvfrom(m_fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &n);
            if (len <= 0) continue;
            const bool fromServer = from.sin_port == m_server.sin_port;
            if (!fromServer) {
                // The relay learns the client's address from its datagrams. Until one has come
                // there is nowhere to send what the server says.
                client = from;
                haveClient = true;
                std::vector<uint16_t> seqs = Reliable(buf.data(), (size_t)len);
                // The test for reliable messages comes first, so a datagram of acknowledgements
                // alone does not use up the request. The exchange then clears the flag, and a
                // single datagram is chosen.
                if (!seqs.empty() && m_lose.exchange(false)) {
                    lost = seqs;
                    lostUntil = Now() + m_loseFor;
                    continue;
                }
                // A resend may be packed with other messages, so a datagram is dropped if it
                // shares even one sequence number with the lost one. Datagrams without such a
                // number pass and reach the server ahead of the gap.
                if (Now() < lostUntil && std::find_first_of(seqs.begin(), seqs.end(), lost.begin(), lost.end()) != seqs.end())
                    continue;
            } else if (!haveClient) {
                continue;
            }
            const sockaddr_in& to = fromServer ? client : m_server;
            sendto(m_fd, buf.data(), (size_t)len, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
    }
    int m_fd = -1;
    sockaddr_in m_server{};
    std::atomic<bool> m_stop{false}, m_lose{false};
    std::atomic<double> m_loseFor{0};
    double m_lossEnd = 0;
    std::thread m_thread;
};

// A member that keeps sending while one of its datagrams is lost (a crowded fight's host
// under load): what arrives after the loss waits for the resend, the member is answered
// afterwards and keeps its room. Only one that sends far past what the server holds for it
// is let go, at once and with a log line, instead of hanging with its requests unanswered.
TEST_F(RoomService, AMemberBusyPastALostDatagramIsStillAnswered) {
    const std::string value(200, 'x');
    struct Case {
        const char* what;
        int messages;
        bool answered;
    };
    // Each message carries a value of over 200 bytes, so the first case sends some 240 KB past the
    // gap and the second more than 1.2 MB.
    for (const Case& c : {Case{"a busy member", 1200, true}, Case{"past the allowance", 6000, false}}) {
        SCOPED_TRACE(c.what);
        LossyRelay relay(server.port);
        RawPeer peer;
        ASSERT_TRUE(peer.Connect(relay.port));
        ASSERT_TRUE(peer.Greet());
        // The cases share one server, so each makes a room with its own name.
        peer.Send(wire::Encode(wire::CreateRoom{std::string("lossy-") + (c.answered ? "a" : "b"), 3, {}}));
        ASSERT_TRUE(peer.WaitFor(wire::Msg::RoomEntered));
        // The loss is asked for only now, so that connecting, greeting and entering the room are
        // not held up by it.
        relay.LoseNext(0.3);
        for (int i = 0; i < c.messages; ++i)
            peer.Send(wire::Encode(wire::SetProperties{{{"PlayerName", value + std::to_string(i)}}}));
        // Sent last on the same reliable channel, so its answer shows that the server got through
        // everything before it.
        peer.Send(wire::Encode(wire::CreateRoom{"while-inside", 3, {}}));  // refused, but answered
        // The waits below are short slices, so the loop also ends soon after the server has let
        // the peer go, without using up the whole deadline.
        const double deadline = Deadline(8);
        bool answered = false;
        while (Now() < deadline && peer.Connected() && !answered) answered = peer.WaitFor(wire::Msg::RequestFailed, 0.05);
        EXPECT_EQ(answered, c.answered);
        EXPECT_EQ(peer.Connected(), c.answered);
    }
}

// A look sent unreliably (a damage number) does not wait for a lost datagram's resend, as
// the reliable calls behind it must; it arrives first, with its sender.
TEST_F(RoomService, AnUnreliableCallDoesNotWaitBehindALostDatagram) {
    LossyRelay relay(server.port);
    TestClient a, b;
    // Only the caller goes through the relay. The receiver is connected directly, so a delay it
    // sees comes from the caller's side.
    Enter(a, "lanes", {}, true, 3, relay.port);
    Enter(b, "lanes", {&a}, false);
    std::vector<TestClient*> room = {&a, &b};
    auto hero = a.client.Instantiate("Hero/Archer", {}, {});
    ASSERT_TRUE(hero);
    ASSERT_TRUE(PumpUntil(room, [&] { return b.client.Find(hero->Id()) != nullptr; }));
    const std::string k = "Hero/Archer#" + std::to_string(hero->Id()) + ":";

    relay.LoseNext(0.4);
    ASSERT_TRUE(a.client.Call(*hero, "Count", Target::Others, int32_t(1)));
    // Serviced at once, so that the datagram with this reliable call is the one the relay takes,
    // before any unreliable call is made.
    a.client.Service();
    // Some of these may be lost too; that is what they may do.
    for (int i = 0; Now() < relay.lossEnd() - 0.1; ++i) {
        // The loop stops 0.1 seconds before the loss ends, so these calls are sent while the
        // reliable one is still held back. At 5 ms or more a turn there are at most about 60 of
        // them, numbered from 100.
        ASSERT_TRUE(a.client.CallUnreliable(*hero, "Count", Target::Others, int32_t(100 + i)));
        PumpFor(room, 0.005);
    }
    // Waits for the held-back call itself: by then the unreliable ones that got through are in the
    // list, and it has arrived exactly once.
    ASSERT_TRUE(PumpUntil(room, [&] { return std::count(b.calls.begin(), b.calls.end(), k + "Count(1)@1") == 1; }));
    ASSERT_GE(b.calls.size(), 2u);
    EXPECT_NE(b.calls.front(), k + "Count(1)@1") << "an unreliable call waited for the lost one";
    // The unreliable numbers run from 100 to about 160, so they all begin with 1 and this prefix
    // fits whichever of them came first.
    EXPECT_EQ(b.calls.front().rfind(k + "Count(1", 0), 0u) << b.calls.front();
    EXPECT_EQ(b.calls.front().substr(b.calls.front().size() - 2), "@1") << "the sender is the caller";
}

// A member that spawns and ends shots the whole time asks for ids well before it runs out,
// so a request delayed behind lost datagrams (and every message after it) still comes in
// time: no shot goes unmade.
TEST_F(RoomService, AMemberSpawningThroughLostDatagramsNeverRunsOutOfIds) {
    LossyRelay relay(server.port);
    TestClient a;
    Enter(a, "ids", {}, true, 3, relay.port);
    std::deque<std::shared_ptr<NetObject>> flying;
    int made = 0, unmade = 0, losses = 0;
    uint32_t block = 0;
    // Two full blocks of ids and 200 more, so the member has to be granted new ids at least twice
    // on the way.
    while (made + unmade < 2 * int(limits::kIdBlock) + 200) {
        for (int i = 0; i < 3; ++i) {
            if (auto o = a.client.Instantiate("Shot/Arrow", {}, {})) {
                flying.push_back(o);
                ++made;
            } else {
                ++unmade;
            }
        }
        // At most 40 shots stay alive and the oldest go first. Ending a shot does not lower
        // `made`, which goes on counting the ids used.
        while (flying.size() > 40) {
            a.client.Destroy(*flying.front());
            flying.pop_front();
        }
        // The frame the member asks for its next block, that request and what follows are lost
        // for a while (resends included).
        if (uint32_t b = uint32_t(made) / limits::kIdBlock; made % limits::kIdBlock > limits::kIdBlock - limits::kIdLowWater &&
                                                           b + 1 > block) {
            // Remembers the block that has had its loss, so each block gets one. In block 0 `b` +
            // 1 is 1, above the initial 0, and fires once; the next loss waits until `made` nears
            // the end of block 1.
            block = b + 1;
            relay.LoseNext(0.3);
            ++losses;
        }
        // A frame of at least 4 ms with three shots uses up to about 225 ids during a loss of 0.3
        // seconds. The ids still in hand when the request goes out have to last that long.
        PumpFor({&a}, 0.004);
        ASSERT_TRUE(a.client.InRoom());
    }
    EXPECT_EQ(unmade, 0);
    // Confirms that both requests really met a loss; without that, having no unmade shots would
    // prove little.
    EXPECT_EQ(losses, 2);
}

}  // namespace
