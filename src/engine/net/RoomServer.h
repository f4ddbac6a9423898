#pragma once
// The room server on ENet: one UDP port, many rooms. `zarn-server` runs one; tests and
// benchmarks can also run one on a thread of their own.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/net/RoomLogic.h"
#include "engine/net/Settings.h"

struct _ENetHost;
struct _ENetPeer;

namespace engine::net {

struct ServerConfig {
    std::string bindAddress;  // empty: every interface
    uint16_t port = kDefaultPort;
    std::string appId;  // what clients must present
    size_t maxClients = 512;
    int peerTimeoutMs = 10000;  // a client silent this long is reported as left
};

class RoomServer final : private ServerTransport {
public:
    RoomServer();
    ~RoomServer() override;
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Opens the port; false with `error` set when it cannot (port in use, bad address).
    bool Start(const ServerConfig& config, std::string* error = nullptr);
    // Waits up to `waitMs` for traffic, handles everything that arrived and sends the answers.
    void Poll(int waitMs);
    // Polls until `stop` becomes true, each time waiting NextWaitMs().
    void Run(const std::atomic<bool>& stop);
    // How long the next poll may sleep: until a packet comes, and no longer than the
    // transport's timers allow while peers are connected.
    int NextWaitMs() const;
    static constexpr int kIdleWaitMs = 1000;  // [ms] no peers: only a packet (or the stop flag) matters
    static constexpr int kPeerWaitMs = 20;    // [ms] peers: resends and pings are due within this
    // [bytes] what one peer's messages may hold on the server while an earlier one is missing
    static constexpr size_t kWaitingAllowance = 1024 * 1024;

    uint16_t Port() const { return m_port; }
    // UDP datagrams through the socket so far (the transport's own acknowledgements included).
    uint64_t DatagramsIn() const { return m_datagramsIn; }
    uint64_t DatagramsOut() const { return m_datagramsOut; }
    const ServerStats& Stats() const { return m_logic->Stats(); }
    const RoomLogic& Logic() const { return *m_logic; }

private:
    void Send(std::span<const PeerId> to, uint8_t channel, bool reliable, std::span<const uint8_t> bytes) override;
    void Disconnect(PeerId peer) override;

    _ENetHost* m_host = nullptr;
    uint16_t m_port = 0;
    int m_peerTimeoutMs = 10000;
    std::unique_ptr<RoomLogic> m_logic;
    std::unordered_map<PeerId, _ENetPeer*> m_peers;
    PeerId m_nextPeer = 1;
    uint64_t m_datagramsIn = 0, m_datagramsOut = 0;
    bool m_peerLeft = false;
    double m_nextTrim = 0;
};

}  // namespace engine::net
