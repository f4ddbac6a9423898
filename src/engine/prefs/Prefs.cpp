#include "engine/prefs/Prefs.h"

#include <cstdio>
#include <map>
#include <variant>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/Json.h"

namespace engine {
namespace {
using Value = std::variant<int, float, std::string>;
std::map<std::string, Value> g_values;
std::string g_file;
bool g_dirty = false;

std::string FloatText(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", (double)f);
    return buf;
}

std::string Serialize() {
    // { "key": ["i", "5"], "key2": ["f", "0.5"], "key3": ["s", "text"] }
    std::string out = "{\n";
    bool first = true;
    for (auto& [k, v] : g_values) {
        if (!first) out += ",\n";
        first = false;
        out += "  \"" + JsonEscape(k) + "\": [";
        if (auto* i = std::get_if<int>(&v)) out += "\"i\", \"" + std::to_string(*i) + "\"]";
        else if (auto* f = std::get_if<float>(&v)) out += "\"f\", \"" + FloatText(*f) + "\"]";
        else out += "\"s\", \"" + JsonEscape(std::get<std::string>(v)) + "\"]";
    }
    return out + "\n}\n";
}

bool Parse(const std::string& text, std::map<std::string, Value>& out, std::string& err) {
    JsonDocument doc = JsonDocument::Parse(text, &err);
    if (!doc.IsValid()) return false;
    if (!doc.Root().IsObject()) {
        err = "not an object";
        return false;
    }
    for (auto& [k, v] : doc.Root().Members()) {
        if (!v.IsArray() || v.Size() != 2) {
            err = "bad entry \"" + std::string(k) + "\"";
            return false;
        }
        std::string_view type = v[0].Text(), data = v[1].Text();
        if (type == "i") {
            int i;
            if (!cell::ParseInt(data, i)) return err = "bad int \"" + std::string(k) + "\"", false;
            out[std::string(k)] = i;
        } else if (type == "f") {
            float f;
            if (!cell::ParseFloat(data, f)) return err = "bad float \"" + std::string(k) + "\"", false;
            out[std::string(k)] = f;
        } else if (type == "s") {
            out[std::string(k)] = std::string(data);
        } else {
            err = "bad type of \"" + std::string(k) + "\"";
            return false;
        }
    }
    return true;
}

// The app opens the store in its data folder, flushes it after every frame and closes it.
[[maybe_unused]] const bool g_registered =
    (App::SetStore([](const std::string& dataDir) { Prefs::Open(dataDir + "/prefs.json"); }, &Prefs::FlushIfDirty,
                   &Prefs::Close),
     true);
}  // namespace

void Prefs::Open(const std::string& file) {
    g_file = file;
    g_values.clear();
    g_dirty = false;
    auto text = ReadFile(file);
    if (!text) return;
    std::string err;
    std::map<std::string, Value> values;
    if (!Parse(*text, values, err)) {
        LogError("stored preferences " + file + " are damaged (" + err + "); starting empty, the old file is kept as " +
                 file + ".bad");
        std::rename(file.c_str(), (file + ".bad").c_str());
        return;
    }
    g_values = std::move(values);
}

void Prefs::Close() {
    FlushIfDirty();
    g_file.clear();
}

void Prefs::SetInt(const std::string& key, int value) {
    g_values[key] = value;
    g_dirty = true;
}
int Prefs::GetInt(const std::string& key, int def) {
    auto it = g_values.find(key);
    if (it == g_values.end()) return def;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return def;
}
void Prefs::SetFloat(const std::string& key, float value) {
    g_values[key] = value;
    g_dirty = true;
}
float Prefs::GetFloat(const std::string& key, float def) {
    auto it = g_values.find(key);
    if (it == g_values.end()) return def;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return def;
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    g_values[key] = value;
    g_dirty = true;
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    auto it = g_values.find(key);
    if (it == g_values.end()) return def;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return def;
}
bool Prefs::HasKey(const std::string& key) { return g_values.count(key) > 0; }
void Prefs::DeleteKey(const std::string& key) {
    if (g_values.erase(key)) g_dirty = true;
}
void Prefs::DeleteAll() {
    if (!g_values.empty()) g_dirty = true;
    g_values.clear();
}

bool Prefs::Save() {
    if (g_file.empty()) return false;
    if (!WriteFileAtomic(g_file, Serialize(), 0600)) return false;
    g_dirty = false;
    return true;
}

void Prefs::FlushIfDirty() {
    if (g_dirty) Save();
}

bool Prefs::IsDirty() { return g_dirty; }

}  // namespace engine
