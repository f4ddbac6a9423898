#pragma once
// Row rules shared by the item tables. Enumerations read from a cell must be one of the
// enumeration's values, so a mod cannot smuggle an out-of-range slot, rarity or career
// into the game; counted item entries ("itemID/count") must have an integer count.
#include <initializer_list>
#include <string>
#include <vector>

#include "game/content/TableRow.h"

template <typename E>
E RowEnum(const TableRow& r, std::string_view key, int lowest, int highest) {
    int v = r.Int(key);
    if (v < lowest || v > highest)
        r.Fail(key, std::to_string(v) + " is outside " + std::to_string(lowest) + ".." + std::to_string(highest));
    return static_cast<E>(v);
}

template <typename E>
E RowEnum(const TableRow& r, std::string_view key, std::initializer_list<int> allowed) {
    int v = r.Int(key);
    for (int a : allowed)
        if (a == v) return static_cast<E>(v);
    std::string list;
    for (int a : allowed) list += (list.empty() ? "" : ", ") + std::to_string(a);
    r.Fail(key, std::to_string(v) + " is not one of " + list);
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
