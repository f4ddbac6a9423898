#include "engine/prefs/Prefs.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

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

// Reads the store. A document that does not parse fails as a whole (`err`); an entry that
// does not read is left out alone, its key named in `dropped`.
bool Parse(const std::string& text, std::map<std::string, Value>& out, std::string& err,
           std::vector<std::string>& dropped) {
    JsonDocument doc = JsonDocument::Parse(text, &err);
    if (!doc.IsValid()) return false;
    if (!doc.Root().IsObject()) {
        err = "not an object";
        return false;
    }
    for (auto& [k, v] : doc.Root().Members()) {
        std::string key(k);
        std::string_view type = v.IsArray() && v.Size() == 2 ? v[0].Text() : "", data = v.IsArray() ? v[1].Text() : "";
        int i;
        float f;
        if (type == "i" && cell::ParseInt(data, i)) out[key] = i;
        else if (type == "f" && cell::ParseFloat(data, f)) out[key] = f;
        else if (type == "s" && v[1].IsText()) out[key] = std::string(data);
        else dropped.push_back(key);
    }
    return true;
}

// The writer thread: the main thread hands it the newest text of the store and never waits
// on the disk; it writes the latest text it holds (an older one not yet taken is dropped),
// each write to a temporary file that is flushed and renamed into place.
class Writer {
public:
    // Queues `text` for `file`, replacing any text not yet taken.
    void Post(const std::string& file, std::string text) {
        std::lock_guard l(m_m);
        m_file = file;
        m_text = std::move(text);
        bool wake = !m_has;  // otherwise the thread is already busy or about to take it
        m_has = true;
        if (!m_thread.joinable()) m_thread = std::thread([this] { Loop(); });
        if (wake) m_cv.notify_all();
    }
    // Waits until everything posted is on disk; false when the last write failed.
    bool Drain() {
        std::unique_lock l(m_m);
        m_cv.wait(l, [&] { return !m_has && !m_busy; });
        return m_lastOk;
    }
    // Writes `text` on the calling thread, after any write in progress; drops queued text
    // (this one is newer).
    bool WriteNow(const std::string& file, const std::string& text) {
        {
            std::unique_lock l(m_m);
            m_cv.wait(l, [&] { return !m_busy; });
            m_has = false;
            m_busy = true;
        }
        bool ok = WriteFileAtomic(file, text, 0600);
        std::lock_guard l(m_m);
        m_busy = false;
        m_lastOk = ok;
        m_cv.notify_all();
        return ok;
    }
    // Writes what is queued and ends the thread.
    void Stop() {
        {
            std::lock_guard l(m_m);
            m_stop = true;
            m_cv.notify_all();
        }
        if (m_thread.joinable()) m_thread.join();
        std::lock_guard l(m_m);
        m_stop = false;
    }

private:
    void Loop() {
        std::unique_lock l(m_m);
        for (;;) {
            m_cv.wait(l, [&] { return (m_has && !m_busy) || m_stop; });
            if (!m_has) return;
            if (m_busy) continue;  // WriteNow runs; its text is newer
            std::string file = m_file, text = std::move(m_text);
            m_has = false;
            m_busy = true;
            l.unlock();
            bool ok = WriteFileAtomic(file, text, 0600);
            l.lock();
            m_busy = false;
            m_lastOk = ok;
            m_cv.notify_all();
        }
    }

    std::mutex m_m;
    std::condition_variable m_cv;
    std::thread m_thread;
    std::string m_file, m_text;
    bool m_has = false, m_busy = false, m_stop = false, m_lastOk = true;
};

// Never destroyed: a store still open at exit must not join a thread during static destruction.
Writer& TheWriter() {
    static Writer& w = *new Writer;
    return w;
}

// The app opens the store in its data folder, flushes it after every frame and closes it.
[[maybe_unused]] const bool g_registered =
    (App::SetStore([](const std::string& dataDir) { Prefs::Open(dataDir + "/prefs.json"); }, &Prefs::FlushIfDirty,
                   &Prefs::Close),
     true);
}  // namespace

void Prefs::Open(const std::string& file) {
    Flush();  // the old store's last values, before reading any file
    g_file = file;
    g_values.clear();
    g_dirty = false;
    auto text = ReadDataFile(file, kMaxPrefsFileBytes);
    if (!text) return;
    std::string err;
    std::map<std::string, Value> values;
    std::vector<std::string> dropped;
    if (!Parse(*text, values, err, dropped)) {
        std::string copy = KeepDamagedCopy(file, true);
        LogError("stored preferences " + file + " are damaged (" + err + "); starting empty" +
                 (copy.empty() ? std::string() : ", the old file is kept as " + copy));
        return;
    }
    if (!dropped.empty()) {
        // The rest is good: keep it, and the file as it was, since the next save drops these.
        std::string copy = KeepDamagedCopy(file, false);
        for (const std::string& key : dropped)
            LogError("stored preferences " + file + ": the entry \"" + key + "\" is damaged and was dropped" +
                     (copy.empty() ? std::string() : " (the file as it was is kept as " + copy + ")"));
        g_dirty = true;
    }
    g_values = std::move(values);
}

void Prefs::Close() {
    Flush();
    TheWriter().Stop();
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
    if (!TheWriter().WriteNow(g_file, Serialize())) return false;
    g_dirty = false;
    return true;
}

namespace {
// Changes are handed over at most this often (the text is built on the main thread), so a
// store changing in every frame costs a few writes a second, and a crash loses at most the
// last tenth of a second.
constexpr auto kHandOverGap = std::chrono::milliseconds(100);
std::chrono::steady_clock::time_point g_lastHandOver;

void HandOver() {
    TheWriter().Post(g_file, Serialize());
    g_dirty = false;
    g_lastHandOver = std::chrono::steady_clock::now();
}
}  // namespace

void Prefs::FlushIfDirty() {
    if (!g_dirty || g_file.empty()) return;
    if (std::chrono::steady_clock::now() - g_lastHandOver < kHandOverGap) return;
    HandOver();
}

bool Prefs::Flush() {
    HandOverNow();
    return WaitWritten();
}

void Prefs::HandOverNow() {
    if (g_dirty && !g_file.empty()) HandOver();
}

bool Prefs::WaitWritten() { return TheWriter().Drain(); }

bool Prefs::IsDirty() { return g_dirty; }

}  // namespace engine
