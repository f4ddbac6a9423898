#pragma once
// Where the game finds its room server. Defaults suit a server on the same machine. The
// game's own settings (its application id) ship in the assets' Config/Net.json; an optional
// net.json in the data folder overrides any of them:
//   {"address": "192.168.1.20", "port": 38470, "appId": "...", "region": "cn"}
#include <cstdint>
#include <string>

namespace engine::net {

constexpr uint16_t kDefaultPort = 38470;
constexpr const char* kDefaultRegion = "cn";

struct NetSettings {
    std::string address = "127.0.0.1";
    uint16_t port = kDefaultPort;
    std::string appId;  // the game's, from Config/Net.json
    std::string region = kDefaultRegion;
    int timeoutMs = 10000;  // no answer for this long ends the connection
    int sendRate = 20;      // state-stream ticks per second

    // The game's settings, then `dataDir`/net.json over them when it exists. A missing file
    // changes nothing; a bad file or a bad value is logged and the value before it is kept.
    static NetSettings Load(const std::string& dataDir);
    // The settings the game ships with (Config/Net.json under the assets); empty when the
    // file is missing or bad, which is logged.
    static NetSettings Shipped();
    // `base` with the values of a JSON text over it; `source` names it in log lines.
    static NetSettings Parse(const std::string& text, const std::string& source, NetSettings base);
    static NetSettings Parse(const std::string& text, const std::string& source);
};

}  // namespace engine::net
