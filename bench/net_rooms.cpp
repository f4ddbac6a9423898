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
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"

using namespace engine;
using namespace engine::net;

namespace {

constexpr int kRooms = 10;
constexpr int kPerRoom = 3;
constexpr int kCallsPerSecond = 50;
constexpr double kFrame = 1.0 / 60;
constexpr double kPingInterval = 0.01;
constexpr double kSeconds = 10;
constexpr const char* kApp = "bench-app";

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double ThreadCpuSeconds(long* switches = nullptr) {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    if (switches) *switches = u.ru_nvcsw + u.ru_nivcsw;
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// A game-like member: its hero streams the hero's nine fields; its copies read them.
struct BenchClient {
    RoomClient client;
    std::shared_ptr<NetObject> hero;
    std::vector<double>* rtt = nullptr;  // probe only
    uint64_t statesRead = 0, callsRead = 0;
    float t = 0;

    BenchClient() {
        client.SetObjectHooks({[this](NetObject& o, bool own) {
                                   if (own) {
                                       o.SetStateWriter([this](StateWriter& w) {
                                           t += 0.05f;
                                           w.Write(1.0f);        // animation speed
                                           w.Write(int32_t(3));  // "AnimState"
                                           w.Write(int32_t(2));  // element
                                           w.Write(false);       // thorns
                                           w.Write(35.0f);       // defence
                                           w.Write(0.0f);        // invisibility
                                           w.Write(false);       // title
                                           w.Write(Vector3{t, 0, 1});
                                           w.Write(Quaternion::Identity());
                                       });
                                   } else {
                                       o.SetStateReader([this](StateReader& r) {
                                           r.Next<float>();
                                           r.Next<int32_t>();
                                           r.Next<int32_t>();
                                           r.Next<bool>();
                                           r.Next<float>();
                                           r.Next<float>();
                                           r.Next<bool>();
                                           r.Next<Vector3>();
                                           r.Next<Quaternion>();
                                           if (r.Ok()) ++statesRead;
                                       });
                                   }
                                   o.Bind("BeAttackRPC", [this](int32_t, float, float) { ++callsRead; });
                                   // Probe: the other member answers a ping on the sender's hero at once.
                                   o.Bind("Ping", [this, &o](const CallInfo& c, double sent) {
                                       client.Call(o, "Pong", Target::Others, sent, int32_t(c.sender));
                                   });
                                   o.Bind("Pong", [this](double sent, int32_t to) {
                                       if (rtt && to == client.LocalActor()) rtt->push_back(Now() - sent);
                                   });
                                   return true;
                               },
                               nullptr});
    }
};

// Connects, fills a room and makes every member's hero; false when the set-up stalls.
bool FillRoom(std::vector<std::unique_ptr<BenchClient>>& cs, uint16_t port, const std::string& name) {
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
    if (!pump([&] { return cs[0]->client.InRoom(); })) return false;
    for (size_t i = 1; i < cs.size(); ++i) {
        cs[i]->client.JoinRoom(name);
        if (!pump([&] { return cs[i]->client.InRoom(); })) return false;
    }
    for (auto& c : cs) c->hero = c->client.Instantiate("Hero/Bench", {}, {});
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
    std::atomic<int> markWanted{0};
    std::mutex markLock;
    Mark lastMark{};
    std::thread serverThread([&] {
        pthread_setname_np(pthread_self(), "room-server");
        while (!stop.load()) {
            server.Poll(5);
            if (markWanted.load() > 0) {
                std::lock_guard<std::mutex> g(markLock);
                long sw = 0;
                double cpu = ThreadCpuSeconds(&sw);
                lastMark = {server.Stats().relayed, cpu, sw, server.DatagramsIn(), server.DatagramsOut()};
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
                while (!go && !done) {
                    for (auto& c : cs) c->client.Service();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                // One Service() per frame; calls are due at 50 per second, sent in the frame they fall in.
                double frame = Now(), start = frame;
                std::vector<double> nextCall(kPerRoom);
                for (int i = 0; i < kPerRoom; ++i) nextCall[i] = start + (r * kPerRoom + i) * 0.0007;
                while (!done) {
                    double now = Now();
                    for (int i = 0; i < kPerRoom; ++i) {
                        BenchClient& c = *cs[i];
                        while (now >= nextCall[i]) {
                            nextCall[i] += 1.0 / kCallsPerSecond;
                            if (c.hero) c.client.Call(*c.hero, "BeAttackRPC", Target::Others, int32_t(2), 120.0f, 5.0f);
                            ++callsSent;
                        }
                        c.client.Service();
                    }
                    frame += kFrame;
                    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frame))));
                }
                for (auto& c : cs) {
                    statesRead += c->statesRead;
                    callsRead += c->callsRead;
                    c->client.Disconnect();
                }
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
            probe[0]->rtt = &rtt;
            ++ready;
            while (!go && !done) {
                for (auto& c : probe) c->client.Service();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            double nextPing = Now();
            while (!done) {
                if (Now() >= nextPing && probe[0]->hero) {
                    nextPing += kPingInterval;
                    probe[0]->client.Call(*probe[0]->hero, "Ping", Target::Others, Now());
                }
                probe[0]->client.Service(0);
                probe[1]->client.Service(0);
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            for (auto& c : probe) c->client.Disconnect();
        });

        while (ready < kRooms + 1) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (failed > 0) {
            done = true;
            for (auto& t : threads) t.join();
            state.SkipWithError("rooms could not be filled");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Mark m0 = takeMark();
        double t0 = Now();
        go = true;
        std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds));
        Mark m1 = takeMark();
        double wall = Now() - t0;
        done = true;
        for (auto& t : threads) t.join();

        state.SetIterationTime(wall);
        state.counters["relayed_per_s"] = (m1.relayed - m0.relayed) / wall;
        state.counters["server_cpu_pct"] = (m1.cpu - m0.cpu) / wall * 100;
        state.counters["server_wakeups_per_s"] = (m1.switches - m0.switches) / wall;
        state.counters["datagrams_in_per_s"] = (m1.in - m0.in) / wall;
        state.counters["datagrams_out_per_s"] = (m1.out - m0.out) / wall;
        state.counters["calls_sent_per_s"] = callsSent / wall;
        state.counters["calls_read_per_s"] = callsRead / wall;
        state.counters["states_read_per_s"] = statesRead / wall;
        state.counters["rtt_median_ms"] = Percentile(rtt, 0.5) * 1e3;
        state.counters["rtt_p99_ms"] = Percentile(rtt, 0.99) * 1e3;
        state.counters["rtt_samples"] = static_cast<double>(rtt.size());
    }
    stop = true;
    serverThread.join();
}

BENCHMARK(BM_NetRooms)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
