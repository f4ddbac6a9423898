#include "game/player/HeroName.h"

#include <algorithm>
#include <cctype>

#include "engine/render/TextLayout.h"
#include "game/player/UnlockNames.h"

namespace {
constexpr size_t kMinLimit = 12;

size_t CodePoints(const std::string& s) { return engine::DecodeUtf8(s).size(); }

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// Drops every colour tag, opening or closing, well-formed or not ("<color" up to the next
// '>', "</color>"), keeping the text between them.
std::string StripColourTags(const std::string& s) {
    auto startsAt = [&s](size_t i, const char* tag) {
        for (size_t k = 0; tag[k]; ++k)
            if (i + k >= s.size() || std::tolower((unsigned char)s[i + k]) != tag[k]) return false;
        return true;
    };
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<' && (startsAt(i, "<color") || startsAt(i, "</color"))) {
            size_t close = s.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool IsBlank(char32_t c) { return c == ' ' || c == 0x3000 || c == 0xA0; }

const UnlockNames& Names() { return UnlockNames::Get(); }
}  // namespace

size_t HeroName::GetLimit() {
    const UnlockNames& n = Names();
    size_t limit = kMinLimit;
    for (const std::string* s : {&n.richName, &n.strongName, &n.testName, &n.testNoSkillName, &n.testGearName,
                                 &n.testQuickName})
        limit = std::max(limit, CodePoints(*s));
    return limit;
}

std::string HeroName::Clean(const std::string& typed) {
    const UnlockNames& n = Names();
    for (const std::string* s : {&n.richName, &n.strongName, &n.testName, &n.testNoSkillName, &n.testGearName,
                                 &n.testQuickName})
        if (!s->empty() && typed == *s) return typed;

    // Tags first, so a span's text stays and its markup goes; what is left of '<' and '>'
    // becomes the full-width look-alikes, which never open a tag later.
    std::u32string cps = engine::DecodeUtf8(StripColourTags(typed));
    std::u32string kept;
    for (char32_t c : cps) {
        if (IsControl(c)) continue;
        if (c == '<') c = 0xFF1C;
        else if (c == '>') c = 0xFF1E;
        if (IsBlank(c) && (kept.empty() || IsBlank(kept.back()))) continue;  // leading or doubled
        kept.push_back(c == 0x3000 || c == 0xA0 ? U' ' : c);
    }
    const size_t limit = GetLimit();
    if (kept.size() > limit) kept.resize(limit);
    while (!kept.empty() && IsBlank(kept.back())) kept.pop_back();
    std::string out;
    for (char32_t c : kept) engine::AppendUtf8(out, c);
    return out;
}
