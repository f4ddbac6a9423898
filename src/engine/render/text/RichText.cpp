// Colour spans of rich text. Only <color=#RRGGBB>, <color=#RRGGBBAA> and </color> are
// tags; anything else between angle brackets is shown as written.
#include <vector>

#include "engine/render/TextLayout.h"

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads "<color=#hex>" at `at`; returns its length or 0.
size_t OpenTag(std::string_view s, size_t at, Color base, Color& out) {
    static constexpr std::string_view kOpen = "<color=#";
    if (s.compare(at, kOpen.size(), kOpen) != 0) return 0;
    size_t p = at + kOpen.size();
    size_t digits = 0;
    while (p + digits < s.size() && HexDigit(s[p + digits]) >= 0 && digits < 9) ++digits;
    if ((digits != 6 && digits != 8) || p + digits >= s.size() || s[p + digits] != '>') return 0;
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < digits / 2; ++i) v[i] = HexDigit(s[p + 2 * i]) * 16 + HexDigit(s[p + 2 * i + 1]);
    out = Color::FromBytes(v[0], v[1], v[2], v[3]);
    out.a *= base.a;  // the text's own alpha (fades) applies to its spans too
    return kOpen.size() + digits + 1;
}

constexpr std::string_view kClose = "</color>";

}  // namespace

std::vector<RichChar> ParseRichText(std::string_view text, Color base, bool richText) {
    std::vector<size_t> offsets;
    std::u32string cps = DecodeUtf8(text, &offsets);
    std::vector<RichChar> out;
    out.reserve(cps.size());
    std::vector<Color> stack;
    size_t i = 0;
    while (i < cps.size()) {
        const size_t at = offsets[i];
        if (richText && cps[i] == U'<') {
            Color c;
            size_t len = OpenTag(text, at, base, c);
            if (len) {
                stack.push_back(c);
            } else if (!stack.empty() && text.compare(at, kClose.size(), kClose) == 0) {
                len = kClose.size();
                stack.pop_back();
            }
            if (len) {
                // Tags are ASCII: one code point per byte.
                i += len;
                continue;
            }
        }
        out.push_back({cps[i], at, stack.empty() ? base : stack.back()});
        ++i;
    }
    return out;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const RichChar& c : ParseRichText(text, Color::White(), true)) AppendUtf8(out, c.cp);
    return out;
}

}  // namespace engine
