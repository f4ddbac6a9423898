/*
 * Keeps one shared set of service settings, read from a JSON file in the persistent data folder.
 * Get loads it on first use through Reload, which parses the file or falls back to the defaults,
 * writing them out when nothing is there. Parse replaces defaults value by value, so one bad entry
 * does not cost the others. Set swaps the shared copy in memory and leaves the file alone.
 */
#include "engine/services/ServiceConfig.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/Json.h"

namespace engine::services {
namespace {
// Empty means not loaded yet, which is different from holding defaults. Being local to the
// function, it is built on the first call and so is ready even during another file's static
// initialisation.
std::optional<ServiceConfig>& Current() {
    static std::optional<ServiceConfig> config;
    return config;
}

constexpr size_t kMaxText = 256;

std::string FilePath() { return App::persistentDataPath() + "/" + ServiceConfig::kFileName; }

// A missing key keeps the default silently; a bad value keeps it with a warning. Both bounds are
// allowed: for latencyFrames 600 is taken, 601 is not.
void ReadInt(JsonValue root, const char* key, int& out, int min, int max) {
    if (!root.Has(key)) return;
    int v = 0;
    if (!cell::ParseInt(root.Get(key).Text(), v) || v < min || v > max) {
        LogWarning(std::string("services.json: \"") + key + "\" is not a whole number from " + std::to_string(min) +
                   " to " + std::to_string(max) + "; the default is kept");
        return;
    }
    out = v;
}

void ReadText(JsonValue root, const char* key, std::string& out) {
    if (!root.Has(key)) return;
    JsonValue v = root.Get(key);
    // The limit counts bytes: 100 characters of three UTF-8 bytes each make 300 and are refused.
    if (!v.IsText() || v.Text().size() > kMaxText) {
        LogWarning(std::string("services.json: \"") + key + "\" is not a text of at most 256 bytes; the default is kept");
        return;
    }
    out = v.Str();
}
}  // namespace

bool ServiceConfig::IsValidIdentifier(const std::string& id) {
    // all_of is true for an empty range, hence the separate empty check. Taking unsigned char
    // matters because isalnum is undefined for negative values, which bytes above 127 can be as
    // plain char.
    return !id.empty() && id.size() <= 64 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

ServiceConfig ServiceConfig::Parse(const std::string& text) {
    ServiceConfig c;
    std::string error;
    JsonDocument doc = JsonDocument::Parse(text, &error);
    if (!doc.IsValid() || !doc.Root().IsObject()) {
        LogWarning("services.json is not a JSON object (" + (error.empty() ? "wrong type" : error) +
                   "); the defaults are used");
        return c;
    }
    JsonValue root = doc.Root();
    // Read into a copy, since ReadText checks only type and length; the field changes only once
    // the identifier check passes too. The URL below works the same way.
    std::string id = c.gameIdentifier;
    ReadText(root, "gameIdentifier", id);
    if (IsValidIdentifier(id)) c.gameIdentifier = id;
    else LogWarning("services.json: \"gameIdentifier\" must be letters and digits; the default is kept");
    std::string url = c.privacyPolicyUrl;
    ReadText(root, "privacyPolicyUrl", url);
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) c.privacyPolicyUrl = url;
    else LogWarning("services.json: \"privacyPolicyUrl\" must be an http(s) address; the default is kept");
    ReadInt(root, "versionType", c.versionType, 0, 3);
    ReadInt(root, "latencyFrames", c.latencyFrames, 0, 600);
    ReadInt(root, "loginErrorCode", c.loginErrorCode, -1000000, 1000000);
    ReadText(root, "loginErrorMessage", c.loginErrorMessage);
    ReadInt(root, "profileErrorCode", c.profileErrorCode, -1000000, 1000000);
    ReadText(root, "profileErrorMessage", c.profileErrorMessage);
    ReadInt(root, "protectionCode", c.protectionCode, -1000000, 1000000);
    ReadText(root, "protectionError", c.protectionError);
    return c;
}

// The keys must stay the same as those Parse reads, or a value written here would be ignored on
// the next load.
std::string ServiceConfig::ToJson() const {
    auto str = [](const std::string& s) { return "\"" + JsonEscape(s) + "\""; };
    std::string s = "{\n";
    s += "  \"gameIdentifier\": " + str(gameIdentifier) + ",\n";
    s += "  \"privacyPolicyUrl\": " + str(privacyPolicyUrl) + ",\n";
    s += "  \"versionType\": " + std::to_string(versionType) + ",\n";
    s += "  \"latencyFrames\": " + std::to_string(latencyFrames) + ",\n";
    s += "  \"loginErrorCode\": " + std::to_string(loginErrorCode) + ",\n";
    s += "  \"loginErrorMessage\": " + str(loginErrorMessage) + ",\n";
    s += "  \"profileErrorCode\": " + std::to_string(profileErrorCode) + ",\n";
    s += "  \"profileErrorMessage\": " + str(profileErrorMessage) + ",\n";
    s += "  \"protectionCode\": " + std::to_string(protectionCode) + ",\n";
    s += "  \"protectionError\": " + str(protectionError) + "\n";
    s += "}\n";
    return s;
}

// Reload sets a value on every path, so the dereference holds. The reference is to the shared
// copy: a later Set or Reload changes what its holder sees.
const ServiceConfig& ServiceConfig::Get() {
    if (!Current()) Reload();
    return *Current();
}

void ServiceConfig::Set(const ServiceConfig& config) { Current() = config; }

void ServiceConfig::Reload() {
    // Without a data folder the path would begin at the file system's root, so the defaults are
    // used and no file is read or written.
    if (App::persistentDataPath().empty()) {
        Current() = ServiceConfig{};
        return;
    }
    std::string path = FilePath();
    // Tells a missing file from one that could not be read, as both give no text below. A
    // directory of that name counts as existing, so no write is tried over it.
    bool exists = FileExists(path) || std::filesystem::is_directory(path);
    if (auto text = ReadDataFile(path, kMaxSettingsFileBytes)) {
        Current() = Parse(*text);
        return;
    }
    Current() = ServiceConfig{};
    if (exists) return;  // refused (and said so): leave it for the player to mend
    // Written once so the settings can be found and changed.
    if (!WriteFileAtomic(path, Current()->ToJson(), 0600)) LogWarning("cannot write " + path);
}

}  // namespace engine::services
