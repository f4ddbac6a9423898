#pragma once
// Process-wide ENet start-up, shared by the client and the server.
typedef struct _ENetPeer ENetPeer;

namespace engine::net::detail {
// Initialises ENet once; false (logged) when it cannot.
bool EnsureEnet();
// Sets a new connection's send throttle so that it never drops unreliable traffic (the
// state streams and look-only calls). The transport's throttle takes every load spike on a
// round trip near zero for congestion and, on a busy machine, soon drops all of that
// traffic, so a member's copies stop moving. A room's traffic is small and its peers near.
void KeepUnreliableTraffic(ENetPeer* peer);
// Seconds on a steady clock.
double NowSeconds();
}  // namespace engine::net::detail
