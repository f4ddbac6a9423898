/*
 * Turns the cells of one JSON table row into typed values for the content loaders. The typed
 * readers go through Text, which checks that the key exists and holds a plain value, and then
 * through a parser. Errors carry the table, row index, row id and key: Fail throws them, while
 * Warn logs and collects them and lets loading go on.
 */
#include "game/content/TableRow.h"

#include "engine/core/Log.h"
#include "game/core/GlobalCtrl.h"

TableRow::TableRow(engine::JsonValue row, const engine::JsonKeyIndex* keys, std::string_view table, int index)
    : m_row(row), m_keys(keys), m_table(table), m_index(index) {
    // Reads the raw value instead of calling TableRow::Text, whose Fail would report an m_id that
    // is not filled yet.
    m_id = std::string(Get("id").Text());
}

engine::JsonValue TableRow::Get(std::string_view key) const {
    // The key index describes one row at a time, so it is used only while it stands on this row;
    // otherwise the key is looked up in the row itself.
    if (m_keys && m_keys->Current() == m_row) return m_keys->Get(key);
    return m_row.Get(key);
}

// Never returns. Loaders rely on this and use the checked value straight after the call.
void TableRow::Fail(std::string_view key, std::string reason) const {
    throw ContentError(std::string(m_table), m_index, m_id, std::string(key), std::move(reason));
}

void TableRow::Warn(std::string_view key, std::string reason) const {
    ContentError w(std::string(m_table), m_index, m_id, std::string(key), std::move(reason));
    // Logged first, because the error is moved into the list below.
    engine::LogWarning(std::string("content warning: ") + w.what());
    // Written by the build only; read after it has finished (the flag orders them).
    GlobalCtrl::m_contentWarnings.push_back(std::move(w));
}

std::string_view TableRow::Text(std::string_view key) const {
    engine::JsonValue v = Get(key);
    if (!v.IsValid()) Fail(key, "missing key");
    if (!v.IsText() && !v.IsBool() && !v.IsNull()) Fail(key, "the value is not a text or a number");
    return v.Text();
}

// `key` serves only to name the cell in the error, so the method also suits a single part of a
// list cell.
int TableRow::ToInt(std::string_view key, std::string_view text) const {
    int v = 0;
    if (!engine::cell::ParseInt(text, v)) Fail(key, "\"" + std::string(text) + "\" is not an integer");
    return v;
}

float TableRow::ToFloat(std::string_view key, std::string_view text) const {
    float v = 0;
    if (!engine::cell::ParseFloat(text, v)) Fail(key, "\"" + std::string(text) + "\" is not a number");
    return v;
}

double TableRow::ToDouble(std::string_view key, std::string_view text) const {
    double v = 0;
    if (!engine::cell::ParseDouble(text, v)) Fail(key, "\"" + std::string(text) + "\" is not a number");
    return v;
}

int TableRow::Int(std::string_view key) const { return ToInt(key, Text(key)); }

int64_t TableRow::Int64(std::string_view key) const {
    std::string_view t = Text(key);
    int64_t v = 0;
    if (!engine::cell::ParseInt64(t, v)) Fail(key, "\"" + std::string(t) + "\" is not an integer");
    return v;
}

float TableRow::Float(std::string_view key) const { return ToFloat(key, Text(key)); }
double TableRow::Double(std::string_view key) const { return ToDouble(key, Text(key)); }
// Has no parse failure of its own: ParseBool's answer is taken as it is, and only a missing key or
// a wrong kind of value throws.
bool TableRow::Bool(std::string_view key) const { return engine::cell::ParseBool(Text(key)); }

// Reads three columns per text: for "name" these are "name", "nameTc" and "nameEn", and all three
// must exist.
TextInfo TableRow::Info(std::string_view key) const {
    TextInfo t;
    t.m_str = Str(key);
    // The keys are short names: the two others are spelt on the stack, not allocated.
    char name[64];
    // A key of 62 characters just fits with its suffix; a longer one takes the allocating path. No
    // terminator is needed, since the view carries its length.
    if (key.size() + 2 > sizeof name) {
        std::string k(key);
        t.m_strTc = Str(k + "Tc");
        t.m_strEn = Str(k + "En");
        return t;
    }
    key.copy(name, key.size());
    name[key.size()] = 'T', name[key.size() + 1] = 'c';
    t.m_strTc = Str({name, key.size() + 2});
    // Overwrites the two suffix characters in place; the key before them is reused.
    name[key.size()] = 'E', name[key.size() + 1] = 'n';
    t.m_strEn = Str({name, key.size() + 2});
    return t;
}

std::vector<std::string> TableRow::List(std::string_view key, char split) const {
    return GlobalCtrl::TranStringToList(Text(key), split);
}

// A single part that does not parse throws for the whole cell, so callers never get a partial
// list.
std::vector<int> TableRow::IntList(std::string_view key, char split) const {
    std::vector<int> out;
    for (const auto& part : List(key, split)) out.push_back(ToInt(key, part));
    return out;
}

std::vector<float> TableRow::FloatList(std::string_view key, char split) const {
    std::vector<float> out;
    for (const auto& part : List(key, split)) out.push_back(ToFloat(key, part));
    return out;
}
