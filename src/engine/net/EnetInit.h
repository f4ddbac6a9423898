#pragma once
// Process-wide ENet start-up, shared by the client and the server.
namespace engine::net::detail {
// Initialises ENet once; false (logged) when it cannot.
bool EnsureEnet();
// Seconds on a steady clock.
double NowSeconds();
}  // namespace engine::net::detail
