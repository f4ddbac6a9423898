#pragma once
// Row rules shared by the item tables. An enumeration that picks a slot or indexes a
// table (RowEnum) must be one of its values, or a mod could make the game read out of
// bounds; one the game only compares or names (RowEnumOrWarn) is kept with a warning,
// as the game it was written for plays it. Counted item entries ("itemID/count") must
// have an integer count.
#include <initializer_list>
#include <string>
#include <vector>

#include "game/content/TableRow.h"

namespace rowrules {
inline std::string OutsideRange(int v, int lowest, int highest) {
    return std::to_string(v) + " is outside " + std::to_string(lowest) + ".." + std::to_string(highest);
}
}  // namespace rowrules

template <typename E>
E RowEnum(const TableRow& r, std::string_view key, int lowest, int highest) {
    int v = r.Int(key);
    if (v < lowest || v > highest) r.Fail(key, rowrules::OutsideRange(v, lowest, highest));
    return static_cast<E>(v);
}

template <typename E>
E RowEnumOrWarn(const TableRow& r, std::string_view key, int lowest, int highest) {
    int v = r.Int(key);
    if (v < lowest || v > highest) r.Warn(key, rowrules::OutsideRange(v, lowest, highest));
    return static_cast<E>(v);
}

template <typename E>
E RowEnumOrWarn(const TableRow& r, std::string_view key, std::initializer_list<int> allowed) {
    int v = r.Int(key);
    for (int a : allowed)
        if (a == v) return static_cast<E>(v);
    std::string list;
    for (int a : allowed) list += (list.empty() ? "" : ", ") + std::to_string(a);
    r.Warn(key, std::to_string(v) + " is not one of " + list);
    return static_cast<E>(v);
}

// Each entry is "itemID/count" (or a bare "itemID" when `countOptional`) with a count of 0
// or more. The ids belong to other tables and are checked by the content checker.
inline void CheckItemEntries(const TableRow& r, std::string_view key, const std::vector<std::string>& list,
                             bool countOptional) {
    for (const std::string& entry : list) {
        size_t slash = entry.find('/');
        std::string id = entry.substr(0, slash);
        if (id.empty()) r.Fail(key, "empty item id in \"" + entry + "\"");
        if (slash == std::string::npos) {
            if (countOptional) continue;
            r.Fail(key, "\"" + entry + "\" is not an item id, '/' and a count");
        }
        std::string count = entry.substr(slash + 1);
        if (count.find('/') != std::string::npos) r.Fail(key, "\"" + entry + "\" has more than one '/'");
        if (r.ToInt(key, count) < 0) r.Fail(key, "\"" + entry + "\" has a negative count");
    }
}
