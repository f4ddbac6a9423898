#pragma once
// Helpers of the room-service tests: a real zarn-server process on a free loopback port,
// recording clients and a raw ENet peer that speaks whatever bytes a test wants.
#include <enet/enet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/EnetInit.h"
#include "engine/net/RoomClient.h"
#include "engine/net/Wire.h"

namespace nettest {

using namespace engine;
using namespace engine::net;

inline const char* kAppId = "test-app-0001";

inline double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A wall-clock limit for waiting on game and server processes: the sanitizer build runs them
// several times slower, and a loaded machine slower still, so its limits stretch.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr double kWaitSlack = 3;
#else
inline constexpr double kWaitSlack = 1.5;
#endif
inline double Deadline(double seconds) { return Now() + seconds * kWaitSlack; }

// A zarn-server child process. Picks a port from the pid and a per-process counter and tries
// the next one while the port is taken.
class ServerProcess {
public:
    // `logFile`: where the server's log (its standard error) goes; empty: the test's own.
    explicit ServerProcess(std::vector<std::string> extra = {}, std::string logFile = {}) : m_logFile(std::move(logFile)) {
        static int counter = 0;
        for (int attempt = 0; attempt < 40 && pid <= 0; ++attempt) {
            uint16_t p = static_cast<uint16_t>(20000 + (getpid() * 131 + (counter++) * 977 + attempt * 7919) % 40000);
            TryStart(p, extra);
        }
    }
    // The resident memory of the server process in KiB (0 when it cannot be read).
    long ResidentKiB() const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
        return 0;
    }
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Running() const { return pid > 0; }
    // After Stop: a new server on the same port (clients that knew the old one reach it).
    bool Restart(std::vector<std::string> extra = {}) {
        if (pid <= 0 && port != 0) TryStart(port, extra);
        return pid > 0;
    }
    void Stop(int sig = SIGTERM) {
        if (pid <= 0) return;
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
    // True while the process has not exited.
    bool Alive() {
        if (pid <= 0) return false;
        int status = 0;
        return waitpid(pid, &status, WNOHANG) == 0;
    }

    pid_t pid = -1;
    uint16_t port = 0;

private:
    void TryStart(uint16_t p, const std::vector<std::string>& extra) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::vector<std::string> args = {std::string(ZARN_BIN_DIR) + "/zarn-server", "--port", std::to_string(p),
                                         "--app-id", kAppId, "--bind", "127.0.0.1"};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_t child = fork();
        if (child == 0) {
            // The server goes with the test: a test that crashes leaves no server behind
            // holding the test's output open, which a test runner would wait on as a hang.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(fds[1], 1);
            if (!m_logFile.empty()) {
                int log = open(m_logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (log >= 0) dup2(log, 2);
            }
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(fds[1]);
        if (child < 0) {
            close(fds[0]);
            return;
        }
        std::string out;
        double deadline = Now() + 5;
        bool ready = false;
        while (Now() < deadline && !ready) {
            pollfd pfd{fds[0], POLLIN, 0};
            if (poll(&pfd, 1, 50) <= 0) continue;
            char buf[256];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;  // exited: the port was taken
            out.append(buf, static_cast<size_t>(n));
            ready = out.find("listening") != std::string::npos;
        }
        close(fds[0]);
        if (!ready) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return;
        }
        pid = child;
        port = p;
    }
    std::string m_logFile;
};

// A client that records every notification as a short line, every object its factory made and
// every remote call its copies ran.
struct HeroState {
    float speed = 0;
    int32_t anim = 0;
    int32_t element = 0;
    bool thorns = false;
    float defence = 0;
    Vector3 position;
    Quaternion rotation;
    std::string label;
    bool operator==(const HeroState&) const = default;
};

struct TestClient : RoomListener {
    RoomClient client;
    std::vector<std::string> events;
    std::vector<std::string> created, destroyed;
    std::vector<std::string> calls;  // on every object: "obj:method(args)@sender"
    std::map<uint32_t, HeroState> own, seen;  // states written / read per object id
    std::map<uint32_t, int> reads;
    NetError lastError = NetError::None;
    std::string lastMessage;

    explicit TestClient(bool attach = true) {
        client.AddListener(this);
        client.SetTimeoutMs(2000);
        if (attach) client.SetObjectHooks({[this](NetObject& o, bool isOwn) { return Make(o, isOwn); },
                                           [this](NetObject& o) { destroyed.push_back(Key(o)); }});
    }
    ~TestClient() override { client.RemoveListener(this); }

    static std::string Key(const NetObject& o) { return o.TemplateName() + "#" + std::to_string(o.Id()); }

    bool Make(NetObject& o, bool isOwn) {
        created.push_back(Key(o) + (isOwn ? ":own" : ":copy") + ":" + std::to_string(o.OwnerActor()));
        uint32_t id = o.Id();
        // The hero stream's shape: speed, anim state, element, thorns, defence, then the transform.
        o.SetStateWriter([this, id](StateWriter& w) {
            auto it = own.find(id);
            if (it == own.end()) return;
            const HeroState& s = it->second;
            w.Write(s.speed);
            w.Write(s.anim);
            w.Write(s.element);
            w.Write(s.thorns);
            w.Write(s.defence);
            w.Write(s.position);
            w.Write(s.rotation);
            w.Write(s.label);
        });
        o.SetStateReader([this, id](StateReader& r) {
            HeroState s;
            r.Read(s.speed);
            r.Read(s.anim);
            r.Read(s.element);
            r.Read(s.thorns);
            r.Read(s.defence);
            r.Read(s.position);
            r.Read(s.rotation);
            r.Read(s.label);
            if (r.Ok() && r.AtEnd()) {
                seen[id] = s;
                ++reads[id];
            }
        });
        std::string k = Key(o);
        auto log = [this, k](const CallInfo& c, const std::string& what) {
            calls.push_back(k + ":" + what + "@" + std::to_string(c.sender) + (c.local ? "L" : ""));
        };
        o.Bind("SufferBlackHole", [log](const CallInfo& c, float d) { log(c, "SufferBlackHole(f " + std::to_string(d) + ")"); });
        o.Bind("SufferBlackHole", [log](const CallInfo& c, Vector3 p) {
            log(c, "SufferBlackHole(v " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ")");
        });
        o.Bind("Count", [log](const CallInfo& c, int32_t i) { log(c, "Count(" + std::to_string(i) + ")"); });
        o.Bind("GenEffect", [log](const CallInfo& c, const std::string& name, Vector3 p) {
            log(c, "GenEffect(" + name + "," + std::to_string(p.x) + ")");
        });
        o.Bind("Mixed", [log](const CallInfo& c, double d, Vector2 v, Quaternion q, bool b) {
            log(c, "Mixed(" + std::to_string(d) + "," + std::to_string(v.y) + "," + std::to_string(q.w) + "," +
                       (b ? "true" : "false") + ")");
        });
        return true;
    }

    // RoomListener
    void OnServiceConnected() override { events.push_back("connected"); }
    void OnServiceDisconnected(NetError c, const std::string& m) override {
        events.push_back("disconnected:" + std::to_string(int(c)));
        lastError = c;
        lastMessage = m;
    }
    void OnCreateRoomFailed(NetError c, const std::string& m) override {
        events.push_back("createFailed:" + std::to_string(int(c)));
        lastError = c;
        lastMessage = m;
    }
    void OnJoinRoomFailed(NetError c, const std::string& m) override {
        events.push_back("joinFailed:" + std::to_string(int(c)));
        lastError = c;
        lastMessage = m;
    }
    void OnRoomJoined() override { events.push_back("joined"); }
    void OnMemberEntered(const Member& m) override { events.push_back("entered:" + std::to_string(m.actor)); }
    void OnMemberLeft(const Member& m) override { events.push_back("left:" + std::to_string(m.actor)); }
    void OnMasterChanged(const Member& m) override { events.push_back("master:" + std::to_string(m.actor)); }
    void OnMemberPropertiesChanged(const Member& m, const Properties& changes) override {
        for (auto& [k, v] : changes) events.push_back("props:" + std::to_string(m.actor) + ":" + k);
    }

    bool Has(const std::string& e) const {
        for (auto& x : events)
            if (x == e) return true;
        return false;
    }
};

// Services every client until `done` holds or `seconds` pass.
inline bool PumpUntil(const std::vector<TestClient*>& clients, const std::function<bool()>& done, double seconds = 3) {
    double deadline = Now() + seconds;
    while (true) {
        for (TestClient* c : clients) c->client.Service();
        if (done()) return true;
        if (Now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

inline void PumpFor(const std::vector<TestClient*>& clients, double seconds) {
    PumpUntil(clients, [] { return false; }, seconds);
}

inline bool ConnectAndWait(TestClient& c, uint16_t port, const std::vector<TestClient*>& others = {}) {
    if (!c.client.Connect("127.0.0.1", port, kAppId, "cn")) return false;
    auto all = others;
    all.push_back(&c);
    return PumpUntil(all, [&] { return c.client.IsReady(); });
}

inline std::vector<int> Actors(const RoomClient& c) {
    std::vector<int> out;
    for (auto& m : c.Members()) out.push_back(m.actor);
    return out;
}

// A bare ENet peer: it sends exactly the bytes a test gives it.
class RawPeer {
public:
    RawPeer() {
        detail::EnsureEnet();
        m_host = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0);
    }
    ~RawPeer() {
        if (m_host) enet_host_destroy(m_host);
    }
    bool Connect(uint16_t port, double seconds = 2) {
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        a.port = port;
        m_peer = enet_host_connect(m_host, &a, wire::kChannelCount, 0);
        if (!m_peer) return false;
        double deadline = Now() + seconds;
        while (Now() < deadline) {
            Service(5);
            if (m_connected) return true;
        }
        return false;
    }
    bool Connected() const { return m_connected; }
    // Says goodbye and waits (briefly) for the server to take it.
    void Disconnect() {
        if (!m_connected) return;
        enet_peer_disconnect(m_peer, 0);
        double deadline = Now() + 0.5;
        while (m_connected && Now() < deadline) Service(5);
    }
    void Send(const std::vector<uint8_t>& bytes, bool reliable = true, uint8_t channel = wire::kChannelReliable) {
        if (!m_connected) return;
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(m_peer, channel, p) != 0) enet_packet_destroy(p);
    }
    void Service(int waitMs = 0) {
        ENetEvent ev;
        int r = enet_host_service(m_host, &ev, static_cast<enet_uint32>(waitMs));
        while (r > 0) {
            if (ev.type == ENET_EVENT_TYPE_CONNECT) m_connected = true;
            if (ev.type == ENET_EVENT_TYPE_DISCONNECT) m_connected = false;
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                received.emplace_back(ev.packet->data, ev.packet->data + ev.packet->dataLength);
                enet_packet_destroy(ev.packet);
            }
            r = enet_host_service(m_host, &ev, 0);
        }
    }
    // Hello, then waits for the welcome.
    bool Greet(const std::string& appId = kAppId) {
        Send(wire::Encode(wire::Hello{limits::kProtocolVersion, appId, "cn"}));
        return WaitFor(wire::Msg::Welcome);
    }
    bool WaitFor(wire::Msg type, double seconds = 2) {
        double deadline = Now() + seconds;
        while (Now() < deadline) {
            Service(2);
            for (size_t i = m_seen; i < received.size(); ++i)
                if (!received[i].empty() && received[i][0] == static_cast<uint8_t>(type)) {
                    m_seen = i + 1;
                    return true;
                }
        }
        return false;
    }

    std::vector<std::vector<uint8_t>> received;

private:
    ENetHost* m_host = nullptr;
    ENetPeer* m_peer = nullptr;
    bool m_connected = false;
    size_t m_seen = 0;
};

}  // namespace nettest
