#pragma once
// JSON documents whose values keep their text exactly as written: numbers are read as
// their source text, so 10 and "10" both read "10", and 1e2 stays "1e2". The parser's own
// types stay inside Json.cpp: a value is an opaque handle to a node of its document.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class JsonValue {
public:
    JsonValue() = default;

    bool IsValid() const { return m_v != nullptr; }
    // The same node of the same document.
    bool operator==(const JsonValue& other) const { return m_v == other.m_v; }
    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    // Strings and numbers (both are text here).
    bool IsText() const;
    bool IsBool() const;

    // The value's text: a string's or number's source text, "true"/"false" for the
    // literals, "" for null, objects, arrays and missing values.
    std::string_view Text() const;
    std::string Str() const { return std::string(Text()); }

    size_t Size() const;                    // array length or member count
    JsonValue operator[](size_t i) const;   // array element; invalid when out of range
    bool Has(std::string_view key) const;
    JsonValue Get(std::string_view key) const;  // invalid when missing
    // Members of an object in file order.
    std::vector<std::pair<std::string_view, JsonValue>> Members() const;

    // Readers of template, scene and script data. Each returns false and leaves `out`
    // alone when the value is missing or does not convert.
    bool ReadFloat(float& out) const;               // a decimal number (finite)
    bool ReadFloats(float* out, size_t n) const;    // an array of exactly n numbers
    bool ReadVec2(Vector2& out) const;              // [x, y]
    bool ReadVec3(Vector3& out) const;              // [x, y, z]
    // [r, g, b] or [r, g, b, a] with components in 0..1, or "#rrggbb" / "#rrggbbaa".
    bool ReadColor(Color& out) const;
    bool ReadBool(bool& out) const;                 // true, false, 1 or 0
    // The same with a default for a missing or bad value.
    float FloatOr(float def) const;
    Vector3 Vec3Or(Vector3 def) const;
    Color ColorOr(Color def) const;
    bool BoolOr(bool def) const;

private:
    friend class JsonDocument;
    friend class JsonKeyIndex;
    struct Node;  // the parser's value; only Json.cpp knows it
    static JsonValue Wrap(const void* node);
    const Node* m_v = nullptr;
};

// A parsed document; cheap to copy (shared, immutable after parsing).
class JsonDocument {
public:
    JsonDocument() = default;
    // Parses `text`; on failure returns an invalid document and sets `error` to
    // "offset N: reason".
    static JsonDocument Parse(std::string_view text, std::string* error = nullptr);
    bool IsValid() const { return m_doc != nullptr; }
    JsonValue Root() const;

private:
    struct Doc;  // the parser's document; only Json.cpp knows it
    std::shared_ptr<const Doc> m_doc;
};

// Looks members up by name in objects that share one layout, as the rows of a table do:
// the names are hashed once from the first object and again only when an object's names
// differ from the last one's, so no lookup walks the members. The objects handed to it
// belong to documents that outlive its use (the layout's names point into them).
class JsonKeyIndex {
public:
    // Makes `object` the one later lookups read (an object's names are compared with the
    // layout's once here).
    void Use(JsonValue object);
    JsonValue Get(std::string_view key) const;  // invalid when missing or not an object
    JsonValue Current() const { return m_object; }

private:
    JsonValue m_object;
    std::vector<std::string_view> m_names;  // the layout, in file order
    // Open addressing over a power of two at least twice the names: a member's position + 1
    // (0 is empty).
    std::vector<uint32_t> m_slots;
    // Rows are mostly read in file order: the member after the last one found is tried first
    // (only when no name repeats, so the first of a name is always the one found).
    mutable uint32_t m_next = 0;
    bool m_unique = true;
};

// Cell conversions of the content tables. Each returns false when the text does not
// convert, leaving `out` unchanged.
namespace cell {
// Optional sign and decimal digits only ("10.0", "1e2", " 1" and "" are refused).
bool ParseInt(std::string_view text, int& out);
bool ParseInt64(std::string_view text, int64_t& out);
// Decimal forms with an optional fraction and exponent ("1", "-0.5", ".5", "2.", "1e-3").
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);
// True exactly for "1".
inline bool ParseBool(std::string_view text) { return text == "1"; }
}  // namespace cell

// Escapes a text for a JSON string literal (without the quotes).
std::string JsonEscape(std::string_view text);

}  // namespace engine
