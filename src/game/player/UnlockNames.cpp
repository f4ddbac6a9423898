/*
 * Supplies the unlock names from one cached set that Get fills on first use and Set can replace at
 * any time. Load turns the file into text and Parse turns text into names; neither touches the
 * cached set. Parsing starts from the built-in defaults and lays the valid entries over them, so
 * each name falls back on its own.
 */
#include "game/player/UnlockNames.h"

#include <optional>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/Json.h"

namespace {
// Longer than any hero name the new-game screen accepts.
constexpr size_t kMaxNameBytes = 64;

std::optional<UnlockNames>& Current() {
    static std::optional<UnlockNames> names;
    return names;
}
}  // namespace

const UnlockNames& UnlockNames::Get() {
    auto& cur = Current();
    if (cur) return *cur;
    const std::string& dataDir = engine::App::persistentDataPath();
    // Before the app knows its data folder there is no file to read yet: do not settle.
    if (dataDir.empty()) {
        static const UnlockNames defaults;
        return defaults;
    }
    cur = Load(dataDir);
    return *cur;
}

// Once set, later calls of Get skip the file. A reference that Get returned from the cache then
// shows the new names, as they are assigned in place.
void UnlockNames::Set(const UnlockNames& names) { Current() = names; }

UnlockNames UnlockNames::Parse(const std::string& text, const std::string& source) {
    UnlockNames n;
    std::string error;
    engine::JsonDocument doc = engine::JsonDocument::Parse(text, &error);
    // Well-formed text whose root is a list or a number lands here too; the message then leaves
    // out the brackets if the parser gave no error.
    if (!doc.IsValid() || !doc.Root().IsObject()) {
        engine::LogWarning(source + ": not a JSON object" + (error.empty() ? "" : " (" + error + ")") +
                           "; using the default unlock names");
        return n;
    }
    struct Key {
        const char* key;
        std::string UnlockNames::*field;
    };
    static const Key keys[] = {
        {"richName", &UnlockNames::richName},           {"strongName", &UnlockNames::strongName},
        {"testName", &UnlockNames::testName},           {"testNoSkillName", &UnlockNames::testNoSkillName},
        {"testGearName", &UnlockNames::testGearName},   {"testQuickName", &UnlockNames::testQuickName},
    };
    for (const auto& [key, v] : doc.Root().Members()) {
        const Key* k = nullptr;
        for (const Key& c : keys)
            if (key == c.key) k = &c;
        if (!k) {
            engine::LogWarning(source + ": unknown setting \"" + std::string(key) + "\" ignored");
            continue;
        }
        // The limit counts bytes, not characters: at 3 bytes each in UTF-8, 21 Chinese characters
        // (63 bytes) pass and 22 (66) do not.
        if (!v.IsText() || v.Text().size() > kMaxNameBytes) {
            engine::LogWarning(source + ": \"" + std::string(key) + "\" must be a text of at most " +
                               std::to_string(kMaxNameBytes) + " bytes; keeping the default");
            continue;
        }
        n.*(k->field) = v.Str();
    }
    return n;
}

UnlockNames UnlockNames::Load(const std::string& dataDir) {
    if (dataDir.empty()) return UnlockNames{};
    std::string path = dataDir + "/" + kFileName;
    auto text = engine::ReadDataFile(path, engine::kMaxSettingsFileBytes);
    if (!text) return UnlockNames{};
    return Parse(*text, path);
}
