// Colour spans of rich text. Only <color=#RRGGBB>, <color=#RRGGBBAA> and </color> are
// tags; anything else between angle brackets is shown as written.
#include <vector>

#include "engine/render/TextLayout.h"

namespace engine {
namespace {

// Reads "<color=#hex>" at `at`; returns its length or 0.
size_t OpenTag(std::string_view s, size_t at, Color base, Color& out) {
    static constexpr std::string_view kOpen = "<color=#";
    if (s.compare(at, kOpen.size(), kOpen) != 0) return 0;
    size_t p = at + kOpen.size();
    size_t end = s.find('>', p);
    if (end == std::string_view::npos || end - p > 8 || !Color::FromHex(s.substr(p, end - p), out)) return 0;
    out.a *= base.a;  // the text's own alpha (fades) applies to its spans too
    return end + 1 - at;
}

constexpr std::string_view kClose = "</color>";

}  // namespace

void ParseRichText(std::string_view text, Color base, bool richText, std::vector<RichChar>& out) {
    // Kept from call to call: a layout made every frame allocates nothing once they have grown.
    thread_local std::vector<size_t> offsets;
    thread_local std::u32string cps;
    thread_local std::vector<Color> stack;
    DecodeUtf8(text, cps, &offsets);
    out.clear();
    out.reserve(cps.size());
    stack.clear();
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
}

std::vector<RichChar> ParseRichText(std::string_view text, Color base, bool richText) {
    std::vector<RichChar> out;
    ParseRichText(text, base, richText, out);
    return out;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const RichChar& c : ParseRichText(text, Color::White(), true)) AppendUtf8(out, c.cp);
    return out;
}

}  // namespace engine
