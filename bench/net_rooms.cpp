// Room service under co-op load: ten rooms of three clients on loopback, each client streaming
// one hero-sized object at 20 Hz and sending 50 remote calls a second, for ten seconds. The
// clients run like the game does: one Service() per 60 Hz frame.
//
// Reported: messages relayed per second by the server, the server thread's CPU use, and the
// round trip of a remote call through the loaded server (median and 99th percentile), taken by
// a probe pair of clients in a room of their own that answer at once instead of once per frame,
// so the figure is the service's and not the frame's. Goal: p99 under 2 ms, server under 5 % of
// one core.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/EnetInit.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"
#include "game/core/HeroStream.h"

using namespace engine;
using namespace engine::net;

namespace {

// Measures what relaying small-room traffic costs, in three benchmarks meant to be compared: the
// room server under load, the same server idle, and a plain ENet forwarder under similar load. In
// the two loaded ones a server thread runs beside client threads that own their members, while the
// benchmark thread asks for a reading, sleeps through the measured window and asks for another.
// Readings are running totals, so server rates are differences divided by wall time. Client
// threads are joined before their results are used, and the server thread is stopped last.
constexpr int kRooms = 10;
constexpr int kPerRoom = 3;
constexpr int kCallsPerSecond = 50;
constexpr double kFrame = 1.0 / 60;
// A hundred pings a second, so a ten-second run gives about 1,000 round trips and the 99th
// percentile rests on the slowest ten or so.
constexpr double kPingInterval = 0.01;
constexpr double kSeconds = 10;
constexpr const char* kApp = "bench-app";

// Seconds on the steady clock. The frame loops turn these values back into steady_clock time
// points for sleep_until, so both must stay on the same clock.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Reads the calling thread's own usage (RUSAGE_THREAD, a Linux extension), so it must run on the
// thread being measured. The switch count adds voluntary and involuntary context switches and
// stands in for wakeups in the reports.
double ThreadCpuSeconds(long* switches = nullptr) {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    if (switches) *switches = u.ru_nvcsw + u.ru_nivcsw;
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Takes the vector by value because it sorts it. The rank is rounded to the nearest index without
// interpolation: for 1,000 samples and p = 0.99, 0.99 * 999 + 0.5 = 989.51 gives index 989. An
// empty set gives 0, which then reads as a zero latency.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// A game-like member: its hero streams the hero's nine fields; its copies read them.
struct BenchClient {
    // The hooks set in the constructor capture this, so a BenchClient must stay at one address;
    // the callers hold them through unique_ptr for that reason. The plain counters need no lock
    // because one thread services a client and later reads its totals.
    RoomClient client;
    std::shared_ptr<NetObject> hero;
    std::vector<double>* rtt = nullptr;  // probe only
    uint64_t statesRead = 0, callsRead = 0;
    float t = 0;

    BenchClient() {
        // Runs for own and remote objects alike: an own object gets a writer, a remote copy gets a
        // reader, and both get the three call handlers, since a call arrives on the receiver's
        // copy of the sender's hero.
        client.SetObjectHooks({[this](NetObject& o, bool own) {
                                   if (own) {
                                       o.SetStateWriter([this](StateWriter& w) {
                                           // The x position moves with every state written, so
                                           // successive states differ as a walking hero's would.
                                           t += 0.05f;
                                           HeroStream s;
                                           s.animState = 3;
                                           s.element = 2;
                                           s.defence = 35;
                                           s.position = Vector3{t, 0, 1};
                                           s.attack = 120;
                                           s.Write(w);
                                       });
                                   } else {
                                       o.SetStateReader([this](StateReader& r) {
                                           HeroStream s;
                                           // A state counts only when the whole stream could be
                                           // read.
                                           if (s.Read(r)) ++statesRead;
                                       });
                                   }
                                   // The parameter types match the int32_t and two floats that the
                                   // room threads pass to Call.
                                   o.Bind("BeAttackRPC", [this](int32_t, float, float) { ++callsRead; });
                                   // Probe: the other member answers a ping on the sender's hero at once.
                                   o.Bind("Ping", [this, &o](const CallInfo& c, double sent) {
                                       // Sends the timestamp back untouched, so the round trip is
                                       // computed from one clock. The sender's actor number goes
                                       // along because Target::Others names no single receiver.
                                       client.Call(o, "Pong", Target::Others, sent, int32_t(c.sender));
                                   });
                                   o.Bind("Pong", [this](double sent, int32_t to) {
                                       // The rtt pointer is set on the first probe client alone;
                                       // elsewhere the reply is dropped.
                                       if (rtt && to == client.LocalActor()) rtt->push_back(Now() - sent);
                                   });
                                   return true;
                               },
                               nullptr});
    }
};

// Connects, fills a room and makes every member's hero; false when the set-up stalls.
bool FillRoom(std::vector<std::unique_ptr<BenchClient>>& cs, uint16_t port, const std::string& name) {
    // Services every client while waiting for a condition, because progress for one member can
    // depend on the others handling their messages. The condition is tested before the deadline,
    // and each call gets its own five seconds: a room of three makes five waits, so a stalled
    // set-up can take up to about 25 s to report.
    auto pump = [&](auto pred) {
        double until = Now() + 5;
        while (!pred()) {
            if (Now() > until) return false;
            for (auto& c : cs) c->client.Service();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    };
    for (auto& c : cs) c->client.Connect("127.0.0.1", port, kApp, "cn");
    if (!pump([&] { return std::all_of(cs.begin(), cs.end(), [](auto& c) { return c->client.IsReady(); }); })) return false;
    cs[0]->client.CreateRoom(name, static_cast<int>(cs.size()));
    // The creator must be inside before the others join, as they find the room by name.
    if (!pump([&] { return cs[0]->client.InRoom(); })) return false;
    for (size_t i = 1; i < cs.size(); ++i) {
        cs[i]->client.JoinRoom(name);
        if (!pump([&] { return cs[i]->client.InRoom(); })) return false;
    }
    for (auto& c : cs) c->hero = c->client.Instantiate("Hero/Bench", {}, {});
    // Ready when each client knows as many objects as there are members, its own hero plus a copy
    // of each other one. For three clients that is three objects in each, and from then on every
    // stream and call has its full set of receivers.
    return pump([&] {
        return std::all_of(cs.begin(), cs.end(), [&](auto& c) { return c->client.ObjectCount() == cs.size(); });
    });
}

void BM_NetRooms(benchmark::State& state) {
    SetStderrLevel(LogLevel::Warning);
    RoomServer server;
    ServerConfig cfg;
    cfg.bindAddress = "127.0.0.1";
    cfg.appId = kApp;
    std::string error;
    bool started = false;
    // Looks for a free port from a start that depends on the process id, so parallel runs seldom
    // meet. With pid 1000 the first try is 41000 + 17000 = 58000 and the next 58097; the modulo
    // keeps the result between 41000 and 60999, within 16 bits.
    for (int i = 0; i < 50 && !started; ++i) {
        cfg.port = static_cast<uint16_t>(41000 + (getpid() * 17 + i * 97) % 20000);
        started = server.Start(cfg, &error);
    }
    if (!started) {
        state.SkipWithError(("server: " + error).c_str());
        return;
    }

    // The server thread takes its own readings when asked, so no other thread reads its counters.
    struct Mark {
        uint64_t relayed;
        double cpu;
        long switches;
        uint64_t in, out;
    };
    std::atomic<bool> stop{false};
    // Handshake for readings: takeMark raises the count, and the server thread fills lastMark
    // under the lock and lowers the count again.
    std::atomic<int> markWanted{0};
    std::mutex markLock;
    Mark lastMark{};
    std::thread serverThread([&] {
        pthread_setname_np(pthread_self(), "room-server");
        while (!stop.load()) {
            // Stop and mark requests are noticed between polls, so either can lag by as much as
            // one wait.
            server.Poll(server.NextWaitMs());
            if (markWanted.load() > 0) {
                std::lock_guard<std::mutex> g(markLock);
                long sw = 0;
                double cpu = ThreadCpuSeconds(&sw);
                lastMark = {server.Stats().relayed, cpu, sw, server.DatagramsIn(), server.DatagramsOut()};
                // Lowered last and still under the lock, so a waiter that sees zero and then takes
                // the lock finds a complete mark.
                --markWanted;
            }
        }
    });
    auto takeMark = [&] {
        ++markWanted;
        while (markWanted.load() > 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::lock_guard<std::mutex> g(markLock);
        return lastMark;
    };

    for (auto _ : state) {
        // A failed room raises failed before ready, and still raises ready. So the main thread's
        // wait ends either way, and failed is final once all have reported.
        std::atomic<int> ready{0}, failed{0};
        std::atomic<bool> go{false}, done{false};
        std::atomic<uint64_t> callsSent{0}, statesRead{0}, callsRead{0};
        std::vector<double> rtt;
        std::vector<std::thread> threads;

        for (int r = 0; r < kRooms; ++r) {
            threads.emplace_back([&, r] {
                std::vector<std::unique_ptr<BenchClient>> cs;
                for (int i = 0; i < kPerRoom; ++i) cs.push_back(std::make_unique<BenchClient>());
                if (!FillRoom(cs, cfg.port, "room" + std::to_string(r))) ++failed;
                ++ready;
                // Keeps the clients serviced while the other rooms fill. Testing done as well lets
                // the thread leave when another room failed and go never comes.
                while (!go && !done) {
                    for (auto& c : cs) c->client.Service();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                // One Service() per frame; calls are due at 50 per second, sent in the frame they fall in.
                double frame = Now(), start = frame;
                std::vector<double> nextCall(kPerRoom);
                // Spreads the first calls of the 30 clients 0.7 ms apart, so they do not arrive in
                // one burst: the last starts at 29 * 0.7 = 20.3 ms, about one 20 ms call interval.
                for (int i = 0; i < kPerRoom; ++i) nextCall[i] = start + (r * kPerRoom + i) * 0.0007;
                while (!done) {
                    double now = Now();
                    for (int i = 0; i < kPerRoom; ++i) {
                        BenchClient& c = *cs[i];
                        // The due time advances by the interval and not from now, so a late frame
                        // sends its backlog and the average stays at 50 a second. On time, a 16.7
                        // ms frame holds one call or none.
                        while (now >= nextCall[i]) {
                            nextCall[i] += 1.0 / kCallsPerSecond;
                            if (c.hero) c.client.Call(*c.hero, "BeAttackRPC", Target::Others, int32_t(2), 120.0f, 5.0f);
                            ++callsSent;
                        }
                        c.client.Service();
                    }
                    // Deadlines advance by a fixed step, so the time spent working does not
                    // stretch the frame; after an overrun the sleep returns at once until the loop
                    // has caught up.
                    frame += kFrame;
                    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frame))));
                }
                // Totals are handed over once, at the end, which keeps shared atomics out of the
                // read handlers.
                for (auto& c : cs) {
                    statesRead += c->statesRead;
                    callsRead += c->callsRead;
                    c->client.Disconnect();
                }
                // About 10 ms of further servicing, so that anything still queued after Disconnect
                // can go out before the clients are destroyed.
                for (int k = 0; k < 10; ++k) {
                    for (auto& c : cs) c->client.Service();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        }
        // The probe pair, serviced without frames.
        threads.emplace_back([&] {
            std::vector<std::unique_ptr<BenchClient>> probe;
            for (int i = 0; i < 2; ++i) probe.push_back(std::make_unique<BenchClient>());
            if (!FillRoom(probe, cfg.port, "probe")) ++failed;
            // This thread alone appends to rtt, and the main thread reads it after the join, so it
            // needs no lock.
            probe[0]->rtt = &rtt;
            ++ready;
            while (!go && !done) {
                for (auto& c : probe) c->client.Service();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            double nextPing = Now();
            while (!done) {
                // Pings go out on schedule without waiting for earlier replies, so a slow reply
                // does not lower the sampling rate.
                if (Now() >= nextPing && probe[0]->hero) {
                    nextPing += kPingInterval;
                    probe[0]->client.Call(*probe[0]->hero, "Ping", Target::Others, Now());
                }
                // One thread services both ends in turn. A round trip passes through the server
                // twice, and the 50 us sleep below can add to it at either end, so the figure
                // includes a little of the probe's own delay.
                probe[0]->client.Service(0);
                probe[1]->client.Service(0);
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            for (auto& c : probe) c->client.Disconnect();
        });

        while (ready < kRooms + 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Setting done releases the threads from whichever loop they are in. The loop is left by
        // break and not by return, because the server thread must still be stopped and joined
        // below.
        if (failed > 0) {
            done = true;
            for (auto& t : threads) t.join();
            state.SkipWithError("rooms could not be filled");
            break;
        }
        // Lets the traffic of connecting and joining die down before the first reading.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Mark m0 = takeMark();
        double t0 = Now();
        go = true;
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        Mark m1 = takeMark();
        // Taken after the second mark, so the wait for that mark is inside the divisor too.
        double wall = Now() - t0;
        done = true;
        // The joins must come before the counters: rtt is unsynchronised, and statesRead and
        // callsRead are filled in as the room threads end.
        for (auto& t : threads) t.join();

        state.SetIterationTime(wall);
        state.counters["relayed_per_s"] = (m1.relayed - m0.relayed) / wall;
        // CPU seconds over wall seconds, as a share of one core: 0.3 s of CPU in a 10 s window is
        // 3 %.
        state.counters["server_cpu_pct"] = (m1.cpu - m0.cpu) / wall * 100;
        state.counters["server_wakeups_per_s"] = (m1.switches - m0.switches) / wall;
        state.counters["datagrams_in_per_s"] = (m1.in - m0.in) / wall;
        state.counters["datagrams_out_per_s"] = (m1.out - m0.out) / wall;
        // Nominally 30 clients * 50 = 1,500 calls a second; each goes to two other members, so
        // about 3,000 should be read.
        state.counters["calls_sent_per_s"] = callsSent / wall;
        state.counters["calls_read_per_s"] = callsRead / wall;
        state.counters["states_read_per_s"] = statesRead / wall;
        state.counters["rtt_median_ms"] = Percentile(rtt, 0.5) * 1e3;
        state.counters["rtt_p99_ms"] = Percentile(rtt, 0.99) * 1e3;
        state.counters["rtt_samples"] = static_cast<double>(rtt.size());
    }
    // The thread uses the local server and marks by reference, so it must end before they go out
    // of scope.
    stop = true;
    serverThread.join();
}

// One iteration already lasts ten seconds. Manual time reports the window passed to
// SetIterationTime and leaves out set-up and teardown.
BENCHMARK(BM_NetRooms)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// A server with nobody connected, for three seconds: how often it wakes and what that costs.
// Argument 0 polls every 5 ms (the loop the server had), 1 sleeps as RoomServer::Run does.
void BM_IdleServer(benchmark::State& state) {
    SetStderrLevel(LogLevel::Warning);
    RoomServer server;
    ServerConfig cfg;
    cfg.bindAddress = "127.0.0.1";
    cfg.appId = kApp;
    bool started = false;
    for (int i = 0; i < 50 && !started; ++i) {
        cfg.port = static_cast<uint16_t>(45000 + (getpid() * 13 + i * 101) % 20000);
        started = server.Start(cfg);
    }
    if (!started) {
        state.SkipWithError("no port for the server");
        return;
    }
    const bool sleeps = state.range(0) != 0;
    for (auto _ : state) {
        double cpu = 0, wall = 0;
        long wakes = 0;
        // A fresh thread does the polling, so the usage read in it holds none of the benchmark
        // thread's work.
        std::thread t([&] {
            long sw0 = 0, sw1 = 0;
            // The sleeping variant caps its wait at the time left, so one long wait cannot overrun
            // the three seconds: at 2.5 s the cap is 500 + 1 = 501 ms. The extra millisecond keeps
            // the cap from rounding down to zero and spinning near the end.
            double c0 = ThreadCpuSeconds(&sw0), t0 = Now();
            while (Now() - t0 < 3) server.Poll(sleeps ? std::min(server.NextWaitMs(), int((3 - (Now() - t0)) * 1000) + 1) : 5);
            cpu = ThreadCpuSeconds(&sw1) - c0;
            wall = Now() - t0;
            wakes = sw1 - sw0;
        });
        t.join();
        state.SetIterationTime(wall);
        state.counters["server_wakeups_per_s"] = wakes / wall;
        state.counters["server_cpu_pct"] = cpu / wall * 100;
    }
}
BENCHMARK(BM_IdleServer)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// The yardstick for the server's CPU: the same traffic (ten groups of three, each member
// sending a 50-byte state at 20 Hz and a 40-byte reliable call at 50 Hz, serviced once per
// 60 Hz frame) through a bare ENet relay that forwards every packet to the other two
// members of its group and knows nothing of rooms. Compare server_cpu_pct with BM_NetRooms.
void BM_BareRelay(benchmark::State& state) {
    // This benchmark calls ENet directly, so the library must be initialised even when a filter
    // runs it alone.
    if (!engine::net::detail::EnsureEnet()) {
        state.SkipWithError("ENet could not be initialised");
        return;
    }
    ENetHost* host = nullptr;
    ENetAddress addr{};
    enet_address_set_host_ip(&addr, "127.0.0.1");
    for (int i = 0; i < 50 && !host; ++i) {
        addr.port = static_cast<uint16_t>(43000 + (getpid() * 31 + i * 89) % 20000);
        // Room for 64 peers, above the 30 that connect, with two channels and no bandwidth limits.
        // A port in use makes this return null and the loop tries the next; the address that
        // worked is the one the members connect to.
        host = enet_host_create(&addr, 64, 2, 0, 0);
    }
    if (!host) {
        state.SkipWithError("no port for the relay");
        return;
    }
    std::atomic<bool> stop{false};
    std::atomic<int> markWanted{0};
    std::mutex markLock;
    double lastCpu = 0;
    // The relay thread alone touches in and out; the last... copies are what crosses threads,
    // under markLock.
    uint64_t in = 0, out = 0, lastIn = 0, lastOut = 0;
    std::thread relay([&] {
        std::vector<ENetPeer*> peers;  // connection order; groups of three
        while (!stop.load()) {
            ENetEvent ev;
            int r = enet_host_service(host, &ev, 5);
            while (r > 0) {
                if (ev.type == ENET_EVENT_TYPE_CONNECT) {
                    // The peer's data pointer carries its index in peers as a plain number and is
                    // never dereferenced.
                    ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(peers.size()));
                    peers.push_back(ev.peer);
                } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                    // The received packet itself goes on to the others, as the room server
                    // sends one packet to every recipient.
                    size_t me = reinterpret_cast<uintptr_t>(ev.peer->data), g = me / kPerRoom * kPerRoom;
                    for (size_t k = g; k < g + kPerRoom && k < peers.size(); ++k)
                        if (k != me) enet_peer_send(peers[k], ev.channelID, ev.packet);
                    // A successful enet_peer_send takes a reference, and ENet frees the packet
                    // when the last one is released. With no taker the count is still zero and the
                    // packet has to be freed here.
                    if (ev.packet->referenceCount == 0) enet_packet_destroy(ev.packet);
                }
                // Drains events already received without waiting again, so a burst is forwarded in
                // one pass.
                r = enet_host_check_events(host, &ev);
            }
            // Sends the forwarded packets now instead of at the next service call. The host's
            // 32-bit datagram counters are then moved into 64-bit totals and zeroed, so they
            // cannot wrap.
            enet_host_flush(host);
            in += host->totalReceivedPackets;
            out += host->totalSentPackets;
            host->totalReceivedPackets = host->totalSentPackets = 0;
            if (markWanted.load() > 0) {
                std::lock_guard<std::mutex> g(markLock);
                lastCpu = ThreadCpuSeconds();
                lastIn = in;
                lastOut = out;
                --markWanted;
            }
        }
    });
    auto takeMark = [&] {
        ++markWanted;
        while (markWanted.load() > 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
        std::lock_guard<std::mutex> g(markLock);
        return std::make_tuple(lastCpu, lastIn, lastOut);
    };

    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::atomic<int> connected{0};
        std::vector<std::thread> threads;
        for (int r = 0; r < kRooms; ++r) {
            threads.emplace_back([&, r] {
                // Each member has an ENet host of its own, and so its own socket, as a separate
                // client would.
                struct Member {
                    ENetHost* h;
                    ENetPeer* p;
                };
                std::vector<Member> ms;
                for (int i = 0; i < kPerRoom; ++i) {
                    ENetHost* h = enet_host_create(nullptr, 1, 2, 0, 0);
                    ms.push_back({h, enet_host_connect(h, &addr, 2, 0)});
                    // Connect one at a time, so the relay's groups are this thread's members.
                    ENetEvent ev;
                    while (enet_host_service(h, &ev, 5) <= 0 || ev.type != ENET_EVENT_TYPE_CONNECT) {
                    }
                }
                ++connected;
                // The relay does not look at the contents, so only the sizes matter.
                const uint8_t stateBytes[50] = {1}, callBytes[40] = {2};
                double frame = Now();
                std::vector<double> nextCall(kPerRoom), nextState(kPerRoom);
                // The same stagger as in BM_NetRooms, with a member's first call and first state
                // due together.
                for (int i = 0; i < kPerRoom; ++i) nextCall[i] = nextState[i] = frame + (r * kPerRoom + i) * 0.0007;
                while (!done) {
                    double now = Now();
                    for (int i = 0; i < kPerRoom; ++i) {
                        while (now >= nextCall[i]) {
                            nextCall[i] += 1.0 / kCallsPerSecond;
                            // Calls go reliably on channel 0 and states unreliably on channel 1,
                            // so a call being resent does not hold up the states.
                            enet_peer_send(ms[i].p, 0, enet_packet_create(callBytes, sizeof callBytes, ENET_PACKET_FLAG_RELIABLE));
                        }
                        while (now >= nextState[i]) {
                            nextState[i] += 1.0 / 20;
                            enet_peer_send(ms[i].p, 1, enet_packet_create(stateBytes, sizeof stateBytes, 0));
                        }
                        ENetEvent ev;
                        // Runs after the sends, so this service call also puts them on the wire in
                        // the same frame. A received packet belongs to the receiver and must be
                        // destroyed.
                        while (enet_host_service(ms[i].h, &ev, 0) > 0)
                            if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
                    }
                    frame += kFrame;
                    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frame))));
                }
                for (auto& m : ms) {
                    // Disconnects at once without waiting for an answer. The peer lives inside its
                    // host, so this must precede enet_host_destroy.
                    enet_peer_disconnect_now(m.p, 0);
                    enet_host_flush(m.h);
                    enet_host_destroy(m.h);
                }
            });
            // Groups form in order: the next thread connects once this one is in.
            while (connected.load() <= r) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // No start signal is needed: each group sends as soon as it has connected, so after this
        // pause all ten are in steady traffic and the set-up is behind the first mark.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        auto [cpu0, in0, out0] = takeMark();
        double t0 = Now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        auto [cpu1, in1, out1] = takeMark();
        double wall = Now() - t0;
        done = true;
        for (auto& t : threads) t.join();
        state.SetIterationTime(wall);
        state.counters["server_cpu_pct"] = (cpu1 - cpu0) / wall * 100;
        state.counters["datagrams_in_per_s"] = (double)(in1 - in0) / wall;
        state.counters["datagrams_out_per_s"] = (double)(out1 - out0) / wall;
    }
    // The relay thread uses the host until it ends, so the join must come before the host is
    // destroyed.
    stop = true;
    relay.join();
    enet_host_destroy(host);
}
BENCHMARK(BM_BareRelay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
