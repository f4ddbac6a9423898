// zarn-server: the co-op room server. One process serves many rooms on one UDP port.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/net/RoomServer.h"
#include "engine/resources/Json.h"

namespace {

// Atomic because a signal can arrive at any moment while the server is reading the flag.
std::atomic<bool> g_stop{false};

// Does nothing but set the flag, since very few library calls are allowed inside a signal handler.
// Logging waits until Run has returned.
void OnSignal(int) { g_stop.store(true); }

// The defaults and limits quoted here are plain text, not taken from ServerConfig, so a change
// there must be repeated by hand.
const char* kUsage =
    "usage: zarn-server [--port P] [--app-id ID] [--bind ADDRESS] [--max-clients N] [--peer-timeout MS]\n"
    "  --port P          UDP port to listen on (default 38470)\n"
    "  --app-id ID       application id clients must present (default: the game's)\n"
    "  --bind ADDRESS    listen on one address only (default: every interface)\n"
    "  --max-clients N   connections at once (default 512)\n"
    "  --peer-timeout MS a client silent this long is reported as left (default 10000)\n";

// Both bounds are inclusive and out is written only on success: with 1 to 65535, the value 65535
// passes and 0 or 65536 is refused.
bool ParseNumber(const char* text, int lo, int hi, int& out) {
    int v;
    if (!engine::cell::ParseInt(text, v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engine::net::ServerConfig config;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument by advancing the loop's own i, so the value is not read as an
        // option on the next pass. For "--port 4000" at positions 1 and 2, i becomes 2 and the
        // loop goes on at 3. With nothing left to take, it ends the process with status 2.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zarn-server: %s needs %s\n%s", a.c_str(), what, kUsage);
                std::exit(2);
            }
            return argv[++i];
        };
        int n = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--port") {
            if (!ParseNumber(value("a port"), 1, 65535, n)) {
                std::fprintf(stderr, "zarn-server: --port must be 1 to 65535\n");
                return 2;
            }
            // The range check above guarantees that the number fits in 16 bits.
            config.port = static_cast<uint16_t>(n);
        } else if (a == "--app-id") {
            config.appId = value("an id");
            if (!engine::net::IsValidName(config.appId, engine::net::limits::kMaxAppId)) {
                std::fprintf(stderr, "zarn-server: --app-id must be 1 to 64 printable characters\n");
                return 2;
            }
        } else if (a == "--bind") {
            config.bindAddress = value("an address");
        } else if (a == "--max-clients") {
            if (!ParseNumber(value("a number"), 1, 4095, n)) {
                std::fprintf(stderr, "zarn-server: --max-clients must be 1 to 4095\n");
                return 2;
            }
            config.maxClients = static_cast<size_t>(n);
        } else if (a == "--peer-timeout") {
            if (!ParseNumber(value("milliseconds"), 200, 600000, n)) {
                std::fprintf(stderr, "zarn-server: --peer-timeout must be 200 to 600000 ms\n");
                return 2;
            }
            config.peerTimeoutMs = n;
        } else {
            std::fprintf(stderr, "zarn-server: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }

    // An id given on the command line wins; the shipped settings are consulted only when there is
    // none.
    if (config.appId.empty()) {
        // The game's own id, from the settings it ships with.
        config.appId = engine::net::NetSettings::Shipped().appId;
        if (config.appId.empty()) {
            std::fprintf(stderr, "zarn-server: no application id: give --app-id, or ship Config/Net.json\n");
            return 2;
        }
    }

    // Installed before the server starts, so a stop request during start-up sets the flag instead
    // of killing the process at once.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // With SIGPIPE ignored, writing to a pipe whose reader has gone, such as a script that stopped
    // reading the output, returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    engine::net::RoomServer server;
    std::string error;
    // A failed start returns 1, which a caller can tell from the 2 used for a bad command line or
    // a missing application id.
    if (!server.Start(config, &error)) {
        std::fprintf(stderr, "zarn-server: %s\n", error.c_str());
        return 1;
    }
    // Scripts and tests wait for this line.
    std::printf("zarn-server listening on %s:%u\n", config.bindAddress.empty() ? "*" : config.bindAddress.c_str(),
                static_cast<unsigned>(server.Port()));
    // Standard output is normally block-buffered when it goes to a pipe or file, so without the
    // flush a waiting script might not see the line while the server runs.
    std::fflush(stdout);

    server.Run(g_stop);

    // Read after Run has returned, so the totals cover the whole run.
    const auto& s = server.Stats();
    engine::LogInfo("[server] stopping: " + std::to_string(s.received) + " messages received, " +
                    std::to_string(s.relayed) + " relayed, " + std::to_string(s.dropped) + " dropped");
    return 0;
}
