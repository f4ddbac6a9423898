#pragma once
// Reads one row of a content table by the row rules every table shares: every value is
// read as text, integers and reals convert from it, a boolean is true only for "1",
// lists split at '@', and a text is the key triple key/keyTc/keyEn. A missing key or a
// text that does not convert throws ContentError naming the table, row, id and key; a
// value that only looks wrong is a warning with the same names.
#include <atomic>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Json.h"
#include "game/core/ContentError.h"
#include "game/content/TextInfo.h"

class TableRow {
public:
    // `keys` finds the members when it is reading this row (the rows of one table share
    // their names); otherwise they are searched for.
    TableRow(engine::JsonValue row, const engine::JsonKeyIndex* keys, std::string_view table, int index);

    bool Has(std::string_view key) const { return Get(key).IsValid(); }
    std::string_view Text(std::string_view key) const;  // throws when missing
    std::string Str(std::string_view key) const { return std::string(Text(key)); }
    int Int(std::string_view key) const;
    int64_t Int64(std::string_view key) const;
    float Float(std::string_view key) const;
    double Double(std::string_view key) const;
    bool Bool(std::string_view key) const;
    TextInfo Info(std::string_view key) const;                          // key, keyTc, keyEn
    std::vector<std::string> List(std::string_view key, char split = '@') const;
    std::vector<int> IntList(std::string_view key, char split = '@') const;
    std::vector<float> FloatList(std::string_view key, char split = '@') const;

    // Conversions of a part of a cell, with the same error reporting.
    int ToInt(std::string_view key, std::string_view text) const;
    float ToFloat(std::string_view key, std::string_view text) const;
    double ToDouble(std::string_view key, std::string_view text) const;

    [[noreturn]] void Fail(std::string_view key, std::string reason) const;
    // A value the game can play with although it looks wrong: logged and kept for the
    // checker, and the row goes on with it.
    void Warn(std::string_view key, std::string reason) const;
    const std::string& Id() const { return m_id; }
    int Index() const { return m_index; }
    std::string_view Table() const { return m_table; }
    engine::JsonValue Raw() const { return m_row; }

private:
    engine::JsonValue Get(std::string_view key) const;

    engine::JsonValue m_row;
    const engine::JsonKeyIndex* m_keys;
    std::string_view m_table;  // the walk's table name, which outlives the row
    int m_index;
    std::string m_id;
};

// Thrown out of a table walk when the build was asked to stop (the program is quitting):
// not an error of the content.
struct ContentBuildStopped {};
// Set by the main thread to stop a running build at its next row.
inline std::atomic<bool> g_stopContentBuild{false};

// Walks the rows of a table document: throws when it is not an array of objects.
template <typename F>
void ForEachRow(const engine::JsonDocument& doc, std::string_view table, F&& f) {
    engine::JsonValue root = doc.Root();
    if (!root.IsArray()) throw ContentError(std::string(table), -1, "", "", "the table is not an array of rows");
    engine::JsonKeyIndex keys;
    for (size_t i = 0; i < root.Size(); ++i) {
        if (g_stopContentBuild.load(std::memory_order_relaxed)) throw ContentBuildStopped{};
        engine::JsonValue row = root[i];
        if (!row.IsObject()) throw ContentError(std::string(table), (int)i, "", "", "the row is not an object");
        keys.Use(row);
        f(TableRow(row, &keys, table, (int)i));
    }
}
