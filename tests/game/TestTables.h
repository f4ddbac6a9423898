#pragma once
// Helpers shared by the game tests: content rows written from key lists, the build's
// warnings, and captured log lines.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

namespace testutil {

using Cells = std::vector<std::pair<std::string, std::string>>;

// One JSON row: every key of `keys` with "0", then `cells` replacing or adding values.
// A cell whose value is "<drop>" leaves the key out.
inline std::string Row(const std::vector<std::string>& keys, const Cells& cells) {
    Cells row;
    for (const auto& k : keys) row.emplace_back(k, "0");
    for (const auto& [k, v] : cells) {
        bool found = false;
        for (auto& [rk, rv] : row)
            if (rk == k) rv = v, found = true;
        if (!found) row.emplace_back(k, v);
    }
    std::string s = "{";
    for (const auto& [k, v] : row) {
        if (v == "<drop>") continue;
        if (s.size() > 1) s += ",";
        s += "\"" + engine::JsonEscape(k) + "\":\"" + engine::JsonEscape(v) + "\"";
    }
    return s + "}";
}

inline std::string Table(const std::vector<std::string>& rows) {
    std::string s = "[";
    for (size_t i = 0; i < rows.size(); ++i) s += (i ? "," : "") + rows[i];
    return s + "]";
}

// The last build's warning about `key` of row `row` in `table`, or null.
inline const ContentError* FindWarning(std::string_view table, int row, std::string_view key) {
    for (const ContentError& w : GlobalCtrl::m_contentWarnings)
        if (w.m_table == table && w.m_row == row && w.m_key == key) return &w;
    return nullptr;
}

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() { engine::SetLogSink(&LogCapture::Sink, this); }
    ~LogCapture() { engine::SetLogSink(nullptr, nullptr); }
    bool Contains(const std::string& part) const {
        for (const auto& l : m_lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> m_lines;

private:
    static void Sink(engine::LogLevel, std::string_view m, void* self) {
        static_cast<LogCapture*>(self)->m_lines.emplace_back(m);
    }
};

}  // namespace testutil
