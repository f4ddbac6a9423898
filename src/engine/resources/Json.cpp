#include "engine/resources/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <rapidjson/error/en.h>

namespace engine {

std::string_view JsonValue::Text() const {
    if (!m_v) return {};
    if (m_v->IsString()) return {m_v->GetString(), m_v->GetStringLength()};
    if (m_v->IsBool()) return m_v->GetBool() ? "true" : "false";
    return {};
}

size_t JsonValue::Size() const {
    if (!m_v) return 0;
    if (m_v->IsArray()) return m_v->Size();
    if (m_v->IsObject()) return m_v->MemberCount();
    return 0;
}

JsonValue JsonValue::operator[](size_t i) const {
    if (!IsArray() || i >= m_v->Size()) return JsonValue();
    return JsonValue(&(*m_v)[(rapidjson::SizeType)i]);
}

bool JsonValue::Has(std::string_view key) const { return Get(key).IsValid(); }

JsonValue JsonValue::Get(std::string_view key) const {
    if (!IsObject()) return JsonValue();
    rapidjson::Value k(rapidjson::StringRef(key.data(), (rapidjson::SizeType)key.size()));
    auto it = m_v->FindMember(k);
    if (it == m_v->MemberEnd()) return JsonValue();
    return JsonValue(&it->value);
}

std::vector<std::pair<std::string_view, JsonValue>> JsonValue::Members() const {
    std::vector<std::pair<std::string_view, JsonValue>> out;
    if (!IsObject()) return out;
    out.reserve(m_v->MemberCount());
    for (auto it = m_v->MemberBegin(); it != m_v->MemberEnd(); ++it)
        out.emplace_back(std::string_view(it->name.GetString(), it->name.GetStringLength()),
                         JsonValue(&it->value));
    return out;
}

namespace {
// The parser and the document's destructor recurse once per level: text from outside (a
// mod, a save) nested this deep is refused before it can exhaust the stack.
constexpr int kMaxDepth = 256;
size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}
}  // namespace

JsonDocument JsonDocument::Parse(std::string_view text, std::string* error) {
    if (size_t at = TooDeepAt(text); at != std::string_view::npos) {
        if (error)
            *error = "offset " + std::to_string(at) + ": nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return JsonDocument();
    }
    auto doc = std::make_shared<rapidjson::Document>();
    constexpr unsigned flags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag;
    doc->Parse<flags>(text.data(), text.size());
    JsonDocument out;
    if (doc->HasParseError()) {
        if (error)
            *error = "offset " + std::to_string(doc->GetErrorOffset()) + ": " +
                     rapidjson::GetParseError_En(doc->GetParseError());
        return out;
    }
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

bool ParseDouble(std::string_view text, double& out) {
    if (!IsRealText(text)) return false;
    std::string s(text);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    double d;
    if (!ParseDouble(text, d)) return false;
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
