#pragma once
// Where the game finds its room server. Defaults suit a server on the same machine; an
// optional net.json in the data folder overrides them:
//   {"address": "192.168.1.20", "port": 38470, "appId": "...", "region": "cn"}
#include <cstdint>
#include <string>

namespace engine::net {

constexpr uint16_t kDefaultPort = 38470;
constexpr const char* kDefaultAppId = "b1e9a7c0-34f6-4a2b-9c1e-d07f3b6e29a4";
constexpr const char* kDefaultRegion = "cn";

struct NetSettings {
    std::string address = "127.0.0.1";
    uint16_t port = kDefaultPort;
    std::string appId = kDefaultAppId;
    std::string region = kDefaultRegion;
    int timeoutMs = 10000;  // no answer for this long ends the connection
    int sendRate = 20;      // state-stream ticks per second

    // Reads `dataDir`/net.json when it exists. A missing file gives the defaults; a bad file
    // or a bad value is logged and the default of that value is kept.
    static NetSettings Load(const std::string& dataDir);
    // The same from a JSON text; `source` names it in log lines.
    static NetSettings Parse(const std::string& text, const std::string& source);
};

}  // namespace engine::net
