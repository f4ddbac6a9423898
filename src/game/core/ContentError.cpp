/*
 * Turns the parts of a content fault into one readable message and also keeps them as separate
 * fields.
 */
#include "game/core/ContentError.h"

namespace {
std::string Describe(const std::string& table, int row, const std::string& id, const std::string& key,
                     const std::string& reason) {
    std::string s = "table \"" + table + "\"";
    // Row 0 is a real row, so only negative indexes are left out.
    if (row >= 0) s += ", row " + std::to_string(row);
    if (!id.empty()) s += " (id \"" + id + "\")";
    if (!key.empty()) s += ", key \"" + key + "\"";
    return s + ": " + reason;
}
}  // namespace

// The base is initialised first, so Describe reads the strings before they are moved away.
ContentError::ContentError(std::string table, int row, std::string id, std::string key, std::string reason)
    : std::runtime_error(Describe(table, row, id, key, reason)),
      m_table(std::move(table)),
      m_row(row),
      m_id(std::move(id)),
      m_key(std::move(key)),
      m_reason(std::move(reason)) {}
