/*
 * Builds the connection settings in layers: the defaults of NetSettings, then the shipped
 * Config/Net.json, then the data folder's net.json. Each layer goes through Parse, which starts
 * from the settings below it and replaces just the fields whose new values pass their checks. Load
 * therefore has to run Shipped first and hand its result on as the base. Problems are logged and
 * never stop the loading, so the caller always gets a complete NetSettings.
 */
#include "engine/net/Settings.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/net/NetTypes.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

namespace engine::net {

namespace {

// Writes `out` only when the value is in range, both ends included, so a caller may pass the live
// setting itself and keep its old value on failure.
bool ReadBoundedInt(const JsonValue& v, int lo, int hi, int& out) {
    int x;
    if (!v.IsText() || !cell::ParseInt(v.Text(), x) || x < lo || x > hi) return false;
    out = x;
    return true;
}

}  // namespace

// A text that is not a JSON object gives `base` back unchanged. Otherwise each key stands alone:
// with a base port of 4000, a port of 70000 is refused and 4000 stays, while the other keys still
// apply.
NetSettings NetSettings::Parse(const std::string& text, const std::string& source, NetSettings base) {
    NetSettings s = std::move(base);
    std::string error;
    JsonDocument doc = JsonDocument::Parse(text, &error);
    if (!doc.IsValid() || !doc.Root().IsObject()) {
        LogWarning("[net] " + source + ": not a JSON object" + (error.empty() ? "" : " (" + error + ")") +
                   "; using the default server settings");
        return s;
    }
    auto bad = [&](std::string_view key, std::string_view why) {
        LogWarning("[net] " + source + ": \"" + std::string(key) + "\" " + std::string(why) + "; keeping the default");
    };
    for (const auto& [key, v] : doc.Root().Members()) {
        if (key == "address") {
            if (v.IsText() && IsValidName(v.Text(), 255) && v.Text().find(' ') == std::string_view::npos)
                s.address = v.Str();
            else
                bad(key, "must be a host name or address");
        } else if (key == "port") {
            // Read into an int first because the field has 16 bits; the range check makes the cast
            // lossless.
            int p;
            if (ReadBoundedInt(v, 1, 65535, p)) s.port = static_cast<uint16_t>(p);
            else bad(key, "must be a whole number from 1 to 65535");
        } else if (key == "appId") {
            if (v.IsText() && IsValidName(v.Text(), limits::kMaxAppId)) s.appId = v.Str();
            else bad(key, "must be a text of 1 to 64 characters");
        } else if (key == "region") {
            if (v.IsText() && IsValidName(v.Text(), limits::kMaxRegion)) s.region = v.Str();
            else bad(key, "must be a text of 1 to 16 characters");
        } else if (key == "timeoutMs") {
            if (!ReadBoundedInt(v, 500, 120000, s.timeoutMs)) bad(key, "must be a whole number from 500 to 120000");
        } else if (key == "sendRate") {
            if (!ReadBoundedInt(v, 1, 60, s.sendRate)) bad(key, "must be a whole number from 1 to 60");
        } else {
            LogWarning("[net] " + source + ": unknown setting \"" + std::string(key) + "\" ignored");
        }
    }
    return s;
}

NetSettings NetSettings::Parse(const std::string& text, const std::string& source) {
    return Parse(text, source, NetSettings{});
}

NetSettings NetSettings::Shipped() {
    std::string path = Resources::Root() + "/Config/Net.json";
    auto text = ReadDataFile(path, kMaxSettingsFileBytes);
    if (!text) {
        LogWarning("[net] " + path + " is missing: the game has no application id; co-op needs \"appId\" in net.json");
        return NetSettings{};
    }
    return Parse(*text, path);
}

NetSettings NetSettings::Load(const std::string& dataDir) {
    std::string path = (dataDir.empty() ? std::string(".") : dataDir) + "/net.json";
    // The base has to be complete before the override is read, since it is also the result when
    // there is no net.json.
    NetSettings s = Shipped();
    auto text = ReadDataFile(path, kMaxSettingsFileBytes);
    if (!text) return s;
    return Parse(*text, path, std::move(s));
}

}  // namespace engine::net
