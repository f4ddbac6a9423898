/*
 * Parses JSON with RapidJSON and reads typed values out of it. Parse copies the text into a shared
 * Doc and decodes it there, with numbers kept as strings, while DepthHandler passes the parser's
 * events on to the document and counts nesting. JsonValue handles are bare pointers into that
 * document, so a JsonDocument must outlive them. The readers take a value's text and convert it
 * through the cell functions, which write their output only on success. JsonKeyIndex speeds up
 * lookups over objects that repeat the same names.
 */
#include "engine/resources/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/error/en.h>

namespace engine {

namespace {
const rapidjson::Value* V(const void* node) { return static_cast<const rapidjson::Value*>(node); }
}  // namespace

// Held through a shared pointer and not moved after parsing: moving a short string would relocate
// its characters and leave the values pointing at the old place. The text is declared first so
// that it is destroyed after the values that refer to it.
struct JsonDocument::Doc {
    std::string text;  // parsed in place: the values' texts point into it
    rapidjson::Document d;
};

JsonValue JsonValue::Wrap(const void* node) {
    JsonValue v;
    v.m_v = static_cast<const Node*>(node);
    return v;
}

JsonValue JsonDocument::Root() const { return m_doc ? JsonValue::Wrap(&m_doc->d) : JsonValue(); }

// A missing value counts as null too; IsValid tells the two apart.
bool JsonValue::IsNull() const { return !m_v || V(m_v)->IsNull(); }
bool JsonValue::IsObject() const { return m_v && V(m_v)->IsObject(); }
bool JsonValue::IsArray() const { return m_v && V(m_v)->IsArray(); }
bool JsonValue::IsText() const { return m_v && V(m_v)->IsString(); }
bool JsonValue::IsBool() const { return m_v && V(m_v)->IsBool(); }

// The view points into the document's own text, or at a literal for booleans, so it must not be
// kept longer than the document.
std::string_view JsonValue::Text() const {
    if (!m_v) return {};
    const rapidjson::Value& v = *V(m_v);
    if (v.IsString()) return {v.GetString(), v.GetStringLength()};
    if (v.IsBool()) return v.GetBool() ? "true" : "false";
    return {};
}

size_t JsonValue::Size() const {
    if (!m_v) return 0;
    const rapidjson::Value& v = *V(m_v);
    if (v.IsArray()) return v.Size();
    if (v.IsObject()) return v.MemberCount();
    return 0;
}

JsonValue JsonValue::operator[](size_t i) const {
    if (!IsArray() || i >= V(m_v)->Size()) return JsonValue();
    return Wrap(&(*V(m_v))[(rapidjson::SizeType)i]);
}

// A member whose value is null is still present, because Get returns a handle to its node.
bool JsonValue::Has(std::string_view key) const { return Get(key).IsValid(); }

// Walks the members from the front, so a repeated name yields its first value. The key is only
// referenced for the search, not copied.
JsonValue JsonValue::Get(std::string_view key) const {
    if (!IsObject()) return JsonValue();
    rapidjson::Value k(rapidjson::StringRef(key.data(), (rapidjson::SizeType)key.size()));
    auto it = V(m_v)->FindMember(k);
    if (it == V(m_v)->MemberEnd()) return JsonValue();
    return Wrap(&it->value);
}

std::vector<std::pair<std::string_view, JsonValue>> JsonValue::Members() const {
    std::vector<std::pair<std::string_view, JsonValue>> out;
    if (!IsObject()) return out;
    const rapidjson::Value& v = *V(m_v);
    out.reserve(v.MemberCount());
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it)
        out.emplace_back(std::string_view(it->name.GetString(), it->name.GetStringLength()), Wrap(&it->value));
    return out;
}

namespace {
// FNV-1a: the names are short, so a plain byte hash beats the library's.
inline uint32_t NameHash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}
}  // namespace

void JsonKeyIndex::Use(JsonValue object) {
    m_object = object;
    m_next = 0;
    // The layout is kept here, so a stray value between two rows does not force a rebuild.
    if (!object.IsObject()) return;
    const rapidjson::Value& v = *V(object.m_v);
    const rapidjson::SizeType n = v.MemberCount();
    // Names must match in order as well as in content, since slots store positions. An empty
    // object matches the initial empty layout and leaves m_slots empty, which Get checks for
    // before it masks a hash.
    bool same = n == m_names.size();
    for (rapidjson::SizeType i = 0; same && i < n; ++i) {
        const auto& name = v.MemberBegin()[i].name;
        same = m_names[i] == std::string_view(name.GetString(), name.GetStringLength());
    }
    if (same) return;
    m_names.clear();
    m_unique = true;
    // At least half the slots stay empty, so a probe for an unknown name reaches an empty one and
    // stops. Five names need 10 slots and get 16.
    size_t slots = 8;
    while (slots < 2 * (size_t)n) slots *= 2;
    m_slots.assign(slots, 0);
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        const auto& name = v.MemberBegin()[i].name;
        std::string_view key(name.GetString(), name.GetStringLength());
        // Added even when the name repeats, so that m_names[i] stays the name of member i.
        m_names.push_back(key);
        for (size_t at = NameHash(key) & (slots - 1);; at = (at + 1) & (slots - 1)) {
            if (m_slots[at] == 0) {
                m_slots[at] = i + 1;
                break;
            }
            if (m_names[m_slots[at] - 1] == key) {
                m_unique = false;  // a repeated name keeps its first value, as Get does
                break;
            }
        }
    }
}

// Although const, this moves m_next, so one index must not be used from two threads at once.
JsonValue JsonKeyIndex::Get(std::string_view key) const {
    if (!m_object.IsObject() || m_slots.empty()) return JsonValue();
    const auto members = V(m_object.m_v)->MemberBegin();
    // With the names id, name and price, reading id then price misses this shortcut once: name is
    // expected, the hash finds position 2, and m_next becomes 3. Use sets it back to 0 for the
    // next row.
    if (m_unique && m_next < m_names.size() && m_names[m_next] == key) return JsonValue::Wrap(&members[m_next++].value);
    const size_t mask = m_slots.size() - 1;
    for (size_t at = NameHash(key) & mask; m_slots[at] != 0; at = (at + 1) & mask) {
        uint32_t i = m_slots[at] - 1;
        if (m_names[i] == key) {
            m_next = i + 1;
            return JsonValue::Wrap(&members[i].value);
        }
    }
    return JsonValue();
}

// A quoted number converts like a bare one. Null, arrays and missing values have empty text, which
// ParseFloat refuses.
bool JsonValue::ReadFloat(float& out) const { return cell::ParseFloat(Text(), out); }

bool JsonValue::ReadFloats(float* out, size_t n) const {
    if (!IsArray() || Size() != n) return false;
    float small[16];
    std::vector<float> large;
    // Values are gathered here first and copied only when all have converted, so a bad element
    // leaves the caller's array untouched. Up to 16 need no allocation.
    float* f = n <= 16 ? small : (large.resize(n), large.data());
    for (size_t i = 0; i < n; ++i)
        if (!(*this)[i].ReadFloat(f[i])) return false;
    std::copy(f, f + n, out);
    return true;
}

bool JsonValue::ReadVec2(Vector2& out) const {
    float f[2];
    if (!ReadFloats(f, 2)) return false;
    out = {f[0], f[1]};
    return true;
}

bool JsonValue::ReadVec3(Vector3& out) const {
    float f[3];
    if (!ReadFloats(f, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool JsonValue::ReadColor(Color& out) const {
    std::string_view t = Text();
    if (IsText() && !t.empty() && t[0] == '#') return Color::FromHex(t.substr(1), out);
    if (!IsArray() || (Size() != 3 && Size() != 4)) return false;
    float c[4] = {1, 1, 1, 1};
    // One component out of range refuses the whole colour: [255, 0, 0] fails at its first element.
    for (size_t i = 0; i < Size(); ++i)
        if (!(*this)[i].ReadFloat(c[i]) || c[i] < 0 || c[i] > 1) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool JsonValue::ReadBool(bool& out) const {
    std::string_view t = Text();
    if (t == "true" || t == "1") out = true;
    else if (t == "false" || t == "0") out = false;
    else return false;
    return true;
}

// The default doubles as the output, which works because a failed read leaves it unchanged. The
// other Or functions rest on the same rule.
float JsonValue::FloatOr(float def) const {
    ReadFloat(def);
    return def;
}
Vector3 JsonValue::Vec3Or(Vector3 def) const {
    ReadVec3(def);
    return def;
}
Color JsonValue::ColorOr(Color def) const {
    ReadColor(def);
    return def;
}
bool JsonValue::BoolOr(bool def) const {
    ReadBool(def);
    return def;
}

namespace {
// The parser and the document's destructor recurse once per level: text from outside (a
// mod, a save) nested this deep is refused before it can exhaust the stack. The count is
// kept by the handler the parser feeds, so the text is read once.
constexpr int kMaxDepth = 256;

// Sits between the reader and the document. Returning false from a callback makes the reader stop
// with an error, and tooDeep lets Parse tell that case from a syntax error.
struct DepthHandler {
    rapidjson::Document& doc;
    int depth = 0;
    bool tooDeep = false;

    bool Open() {
        if (++depth <= kMaxDepth) return true;
        tooDeep = true;
        return false;
    }
    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned i) { return doc.Uint(i); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t i) { return doc.Uint64(i); }
    bool Double(double d) { return doc.Double(d); }
    // Numbers arrive here because of kParseNumbersAsStringsFlag, and the document stores them as
    // strings. The typed number callbacks complete the interface the reader expects.
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool StartObject() { return Open() && doc.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { return --depth, doc.EndObject(n); }
    bool StartArray() { return Open() && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return --depth, doc.EndArray(n); }
};
}  // namespace

JsonDocument JsonDocument::Parse(std::string_view text, std::string* error) {
    auto doc = std::make_shared<Doc>();
    // In place: each text is decoded where it stands rather than copied through the
    // parser's stack, which is most of a table's parse.
    constexpr unsigned flags =
        rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseInsituFlag;
    // Decoding in place overwrites its input, so the document needs its own writable copy.
    doc->text.assign(text);
    // This stream takes no length and reads up to a terminating zero, which std::string supplies.
    rapidjson::InsituStringStream is(doc->text.data());
    rapidjson::Reader reader;
    DepthHandler handler{doc->d};
    rapidjson::ParseResult result;
    // Populate takes the finished root only if this returns true. It does not hand back the parse
    // result, so the lambda stores that outside.
    auto generate = [&](rapidjson::Document&) {
        result = reader.Parse<flags>(is, handler);
        return !result.IsError();
    };
    doc->d.Populate(generate);
    JsonDocument out;
    if (result.IsError()) {
        if (error) {
            // The opening bracket that went one level too deep was the last character read.
            if (handler.tooDeep)
                *error = "offset " + std::to_string(result.Offset() - 1) + ": nested deeper than " +
                         std::to_string(kMaxDepth) + " levels";
            else
                *error = "offset " + std::to_string(result.Offset()) + ": " + rapidjson::GetParseError_En(result.Code());
        }
        return out;
    }
    // A successful parse leaves the error string as the caller passed it.
    out.m_doc = std::move(doc);
    return out;
}

namespace cell {
namespace {
bool IsIntegerText(std::string_view t) {
    size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}
// Checks the whole shape first, which keeps out words such as "inf" that from_chars would accept.
// Digits on both sides of the point are counted together, so ".5" and "2." pass while "." and "1e"
// fail.
bool IsRealText(std::string_view t) {
    size_t i = 0, n = t.size();
    if (i < n && (t[i] == '-' || t[i] == '+')) ++i;
    size_t digits = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '-' || t[i] == '+')) ++i;
        size_t e = 0;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i, ++e;
        if (e == 0) return false;
    }
    return i == n;
}
// from_chars takes no leading plus, so it is removed first. It also reports overflow: "3000000000"
// fails for a 32-bit int but fits an int64_t.
template <typename T>
bool ParseIntegral(std::string_view text, T& out) {
    if (!IsIntegerText(text)) return false;
    if (text[0] == '+') text.remove_prefix(1);
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = v;
    return true;
}
}  // namespace

bool ParseInt(std::string_view text, int& out) { return ParseIntegral(text, out); }
bool ParseInt64(std::string_view text, int64_t& out) { return ParseIntegral(text, out); }

namespace {
// Most cells are short plain decimals ("45", "0.25"): with at most 15 digits the digits
// and the power of ten are both exact doubles, so one division rounds as a full parse would.
bool ShortDecimal(std::string_view t, double& out) {
    static constexpr double kTens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t i = 0;
    const bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) ++i;
    uint64_t digits = 0;
    int count = 0, fraction = -1;
    // For "-0.25" the digits become 25, with a count of 3 and a fraction of 2, so the result is 25
    // / 100 with the sign put back. Leading zeros count towards the 15 as well, which keeps the
    // index into kTens in range.
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' && fraction < 0) {
            fraction = 0;
        } else if (c >= '0' && c <= '9') {
            if (++count > 15) return false;
            digits = digits * 10 + (uint64_t)(c - '0');
            if (fraction >= 0) ++fraction;
        } else {
            return false;  // an exponent or anything else: the full parse
        }
    }
    if (count == 0) return false;
    const double v = (double)digits / kTens[fraction < 0 ? 0 : fraction];
    out = negative ? -v : v;
    return true;
}
}  // namespace

bool ParseDouble(std::string_view text, double& out) {
    if (!IsRealText(text)) return false;
    // The shape is already checked, so a false here only means the text is too long or has an
    // exponent, and the full parse takes over.
    if (ShortDecimal(text, out)) return true;
    if (text[0] == '+') text.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    double d;
    if (!ParseDouble(text, d)) return false;
    // Refuses what a double can hold but a float cannot, such as "1e39". Very small values pass
    // and may round to zero.
    if (std::fabs(d) > 3.4028234663852886e38) return false;
    out = (float)d;
    return true;
}
}  // namespace cell

std::string JsonEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += (char)c;
                }
        }
    }
    return out;
}

}  // namespace engine
