#include "engine/net/RoomServer.h"

#include <enet/enet.h>

#include <malloc.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/net/EnetInit.h"
#include "engine/net/Wire.h"

namespace engine::net {

namespace {
PeerId IdOf(ENetPeer* p) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(p->data)); }

// The transport makes room for a fragmented packet's whole length when its first fragment
// arrives, up to the host's packet limit, which must stay large for what the server sends.
// No client message is longer than kMaxClientMessage, so a datagram announcing a longer one
// is dropped before the transport reads it: a peer can make the server hold no more than
// its waiting-data allowance.
int DropOversizeFragments(ENetHost* host, ENetEvent*) {
    const uint8_t* d = host->receivedData;
    size_t n = host->receivedDataLength, at = 0;
    auto u16 = [&](size_t o) { return static_cast<uint16_t>((d[o] << 8) | d[o + 1]); };
    auto u32 = [&](size_t o) {
        return (static_cast<uint32_t>(d[o]) << 24) | (static_cast<uint32_t>(d[o + 1]) << 16) |
               (static_cast<uint32_t>(d[o + 2]) << 8) | d[o + 3];
    };
    if (n < 2) return 0;
    at = (u16(0) & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader) : 2;
    if (u16(0) & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return 0;  // refused by the transport itself
    while (at + sizeof(ENetProtocolCommandHeader) <= n) {
        uint8_t command = d[at] & ENET_PROTOCOL_COMMAND_MASK;
        size_t size = enet_protocol_command_size(command);
        if (size == 0 || at + size > n) return 0;  // the transport refuses the rest
        switch (command) {
            case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
                if (u32(at + offsetof(ENetProtocolSendFragment, totalLength)) > limits::kMaxClientMessage) return 1;
                size += u16(at + offsetof(ENetProtocolSendFragment, dataLength));
                break;
            case ENET_PROTOCOL_COMMAND_SEND_RELIABLE: size += u16(at + offsetof(ENetProtocolSendReliable, dataLength)); break;
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE: size += u16(at + offsetof(ENetProtocolSendUnreliable, dataLength)); break;
            case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED: size += u16(at + offsetof(ENetProtocolSendUnsequenced, dataLength)); break;
            default: break;
        }
        at += size;
    }
    return 0;
}
}  // namespace

RoomServer::RoomServer() = default;

RoomServer::~RoomServer() {
    if (m_host) {
        for (auto& [id, peer] : m_peers) enet_peer_disconnect_now(peer, 0);
        enet_host_flush(m_host);
        enet_host_destroy(m_host);
    }
}

bool RoomServer::Start(const ServerConfig& config, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (m_host) return fail("already started");
    if (!IsValidName(config.appId, limits::kMaxAppId)) return fail("bad application id");
    if (!detail::EnsureEnet()) return fail("ENet could not be initialised");
    ENetAddress addr{};
    addr.host = ENET_HOST_ANY;
    if (!config.bindAddress.empty() && enet_address_set_host_ip(&addr, config.bindAddress.c_str()) != 0)
        return fail("bad bind address \"" + config.bindAddress + "\"");
    addr.port = config.port;
    m_host = enet_host_create(&addr, config.maxClients, wire::kChannelCount, 0, 0);
    if (!m_host) return fail("cannot open UDP port " + std::to_string(config.port) + " (in use?)");
    // The largest packet the server sends; what it takes in is bounded smaller below.
    m_host->maximumPacketSize = limits::kMaxServerMessage;
    // What one peer can make the server hold, and no fragmented packet longer than a client
    // message. Messages that arrive after a lost one wait for its resend, and a busy member
    // (the host of a crowded fight) sends on meanwhile: the transport refuses everything of a
    // peer past this allowance, the resend included, so it must hold seconds of such traffic.
    m_host->maximumWaitingData = kWaitingAllowance;
    m_host->intercept = DropOversizeFragments;
    m_port = config.port;
    m_peerTimeoutMs = config.peerTimeoutMs < 200 ? 200 : config.peerTimeoutMs;
    m_logic = std::make_unique<RoomLogic>(static_cast<ServerTransport&>(*this), config.appId);
    return true;
}

void RoomServer::Poll(int waitMs) {
    if (!m_host) return;
    ENetEvent ev;
    int r = enet_host_service(m_host, &ev, static_cast<enet_uint32>(waitMs < 0 ? 0 : waitMs));
    double now = detail::NowSeconds();
    while (r > 0) {
        switch (ev.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                PeerId id = m_nextPeer++;
                if (m_nextPeer == 0) m_nextPeer = 1;
                ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
                m_peers[id] = ev.peer;
                enet_uint32 t = static_cast<enet_uint32>(m_peerTimeoutMs);
                enet_peer_timeout(ev.peer, ENET_PEER_TIMEOUT_LIMIT, t, t);
                detail::KeepUnreliableTraffic(ev.peer);
                m_logic->Connected(id, now);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                PeerId id = IdOf(ev.peer);
                if (id != 0)
                    m_logic->Received(id, std::span<const uint8_t>(ev.packet->data, ev.packet->dataLength), now);
                enet_packet_destroy(ev.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                PeerId id = IdOf(ev.peer);
                ev.peer->data = nullptr;
                if (id != 0) {
                    m_peers.erase(id);
                    m_logic->Disconnected(id);
                    m_peerLeft = true;
                }
                break;
            }
            default: break;
        }
        // The rest of what arrived with this wake-up, without more socket work; the answers
        // then leave together in one flush, one datagram per peer.
        r = enet_host_check_events(m_host, &ev);
    }
    if (r < 0 && errno != EINTR) LogWarning("[server] network wait failed");
    // Everything that could be handled was: a peer still at its allowance waits for a message
    // the transport will refuse, and would hang for good with its requests unanswered.
    for (auto& [id, peer] : m_peers) {
        if (peer->totalWaitingData < m_host->maximumWaitingData || peer->state != ENET_PEER_STATE_CONNECTED) continue;
        LogWarning("[server] peer " + std::to_string(id) + " sent more than " +
                   std::to_string(kWaitingAllowance / 1024) + " KiB past a lost message; disconnected");
        enet_peer_disconnect(peer, 0);
    }
    m_logic->Tick(now);
    enet_host_flush(m_host);
    // What departed peers held goes back to the system, not only to the heap (at most once
    // a second: trimming walks the heap).
    if (m_peerLeft && now >= m_nextTrim) {
        m_peerLeft = false;
        m_nextTrim = now + 1.0;
        malloc_trim(0);
    }
    // ENet's counters are 32 bits and left to the user to reset.
    m_datagramsIn += m_host->totalReceivedPackets;
    m_datagramsOut += m_host->totalSentPackets;
    m_host->totalReceivedPackets = m_host->totalSentPackets = 0;
    m_host->totalReceivedData = m_host->totalSentData = 0;
}

int RoomServer::NextWaitMs() const {
    // With peers, the transport's own timers (resends, pings, time-outs) need a regular
    // service; without any, nothing is due until a packet comes (a signal ends the wait too).
    return m_peers.empty() ? kIdleWaitMs : kPeerWaitMs;
}

void RoomServer::Run(const std::atomic<bool>& stop) {
    while (!stop.load(std::memory_order_relaxed)) Poll(NextWaitMs());
}

void RoomServer::Send(std::span<const PeerId> to, uint8_t channel, bool reliable, std::span<const uint8_t> bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return;
    for (PeerId id : to) {
        auto it = m_peers.find(id);
        if (it != m_peers.end()) enet_peer_send(it->second, channel, packet);
    }
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void RoomServer::Disconnect(PeerId id) {
    auto it = m_peers.find(id);
    if (it != m_peers.end()) enet_peer_disconnect_later(it->second, 0);
}

}  // namespace engine::net
