/*
 * Turns a text into positioned glyph quads and a caret position for each character. LayoutText
 * parses the rich text, measures advances, breaks the characters into lines, then aligns and
 * places those lines. It works in device pixels and scales the results back to the caller's units
 * on output. The small character tests decide where a line may break. TextLayoutCache keeps the
 * last result and runs the layout again only when the text, size or style differs.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/text/Font.h"

namespace engine {
namespace {

// Characters beside which a line may break without a space. Hangul syllables count too, so Korean
// may break inside a word.
bool IsCJK(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

// Punctuation that must not begin a line, and brackets that must not end one.
bool NoLineStart(char32_t c) {
    switch (c) {
        case U'，': case U'。': case U'、': case U'！': case U'？': case U'；': case U'：':
        case U'）': case U'」': case U'』': case U'】': case U'》': case U'〉': case U'”': case U'’':
        case U'…': case U'～': case U'·':
        case U',': case U'.': case U'!': case U'?': case U';': case U':': case U')': case U']':
            return true;
        default:
            return false;
    }
}
bool NoLineEnd(char32_t c) {
    switch (c) {
        case U'（': case U'「': case U'『': case U'【': case U'《': case U'〈': case U'“': case U'‘':
        case U'(': case U'[':
            return true;
        default:
            return false;
    }
}

// May a line break fall between a and b?
bool CanBreakBetween(char32_t a, char32_t b) {
    if (IsSpace(b)) return false;  // spaces stay at the end of the line they follow
    // Tested before the CJK rule because many of these marks lie in its ranges: an ideograph
    // followed by U+3002 would otherwise be a legal break.
    if (NoLineStart(b) || NoLineEnd(a)) return false;
    return IsSpace(a) || IsCJK(a) || IsCJK(b);
}

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

// Indices count parsed characters, not bytes. Trailing spaces stay inside [begin, end) and get
// carets, though the width leaves them out.
struct Line {
    size_t begin, end;  // chars [begin, end), the hard break excluded
    float width;        // without trailing spaces
};

}  // namespace

TextLayoutResult LayoutText(std::string_view text, Vector2 size, const TextStyle& style) {
    TextLayoutResult r;
    LayoutText(text, size, style, r);
    return r;
}

void LayoutText(std::string_view text, Vector2 size, const TextStyle& style, TextLayoutResult& r) {
    r.quads.clear();
    r.caretBytes.clear();
    r.caretPositions.clear();
    r.preferredWidth = r.preferredHeight = 0;
    r.lineCount = 0;
    // Working lists kept from call to call (one layout at a time per thread).
    thread_local std::vector<RichChar> chars;
    thread_local std::vector<float> adv;
    thread_local std::vector<const GlyphInfo*> glyphs;
    thread_local std::vector<Line> lines;
    Font& font = Font::Default();
    // A scale near zero or below falls back to 1, which keeps the division for unit finite.
    const float scale = style.pixelScale > 0.01f ? style.pixelScale : 1.0f;
    const int px = std::clamp((int)std::lround(style.fontSize * scale), 1, 256);
    const FontMetrics& fm = font.Metrics(px);
    const float lineStep = std::max(1.0f, fm.lineHeight * style.lineSpacing);
    const float boxW = size.x * scale, boxH = size.y * scale;
    const bool wrap = style.horizontalOverflow == HorizontalOverflow::Wrap;
    const float unit = 1.0f / scale;
    r.lineHeight = lineStep * unit;

    ParseRichText(text, style.color, style.richText, chars);
    const size_t n = chars.size();

    // Advances, in pixels, and the glyphs (kept for drawing below).
    adv.assign(n, 0.0f);
    glyphs.assign(n, nullptr);
    const float spaceAdv = font.Glyph(' ', px).advance;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = chars[i].cp;
        if (c == '\t') {
            adv[i] = spaceAdv * 4;
        } else if (IsControl(c)) {
            // Covers the line feed as well: no width and no glyph, though the character still gets
            // a caret.
            adv[i] = 0;
        } else {
            // The pointers are read again when the quads are built, so a glyph must not move while
            // later ones are fetched.
            glyphs[i] = &font.Glyph(c, px);
            adv[i] = glyphs[i]->advance;
        }
    }
    auto trimmedWidth = [&](size_t b, size_t e) {
        while (e > b && IsSpace(chars[e - 1].cp)) --e;
        float w = 0;
        for (size_t i = b; i < e; ++i) w += adv[i];
        return w;
    };

    // Break into lines.
    lines.clear();
    float widest = 0;
    {
        size_t start = 0, lastBreak = 0;
        float x = 0;
        for (size_t i = 0; i < n; ++i) {
            char32_t c = chars[i].cp;
            if (c == '\n') {
                lines.push_back({start, i, trimmedWidth(start, i)});
                start = lastBreak = i + 1;
                x = 0;
                continue;
            }
            if (i > start && CanBreakBetween(chars[i - 1].cp, c)) lastBreak = i;
            // The i > start test puts at least one character on a line, however narrow the box,
            // and a space never wraps but hangs past the edge. With a box of 30 and advances of
            // 10, "a bcd" overflows at c: the line ends before b, b is carried over, and x
            // restarts at 10.
            if (wrap && i > start && !IsSpace(c) && x + adv[i] > boxW + 0.01f) {
                size_t at = lastBreak > start ? lastBreak : i;
                lines.push_back({start, at, trimmedWidth(start, at)});
                start = lastBreak = at;
                x = 0;
                for (size_t k = start; k < i; ++k) x += adv[k];
            }
            x += adv[i];
        }
        // Preferred width: the widest hard line, trailing spaces left out.
        if (n > 0) {
            size_t b = 0;
            for (size_t i = 0; i <= n; ++i)
                if (i == n || chars[i].cp == '\n') {
                    widest = std::max(widest, trimmedWidth(b, i));
                    b = i + 1;
                }
            // Runs even when start equals n, so a text ending in a line feed gets an empty last
            // line.
            lines.push_back({start, n, trimmedWidth(start, n)});
        }
    }

    r.lineCount = (int)lines.size();
    r.preferredWidth = widest * unit;
    r.preferredHeight = lines.empty() ? 0 : ((lines.size() - 1) * lineStep + fm.lineHeight) * unit;

    // Lines that are drawn: Truncate keeps those whose em box fits the height.
    size_t shown = lines.size();
    if (style.verticalOverflow == VerticalOverflow::Truncate) {
        // With a step of 24, a pixel size of 20 and a box height of 50, the lines need 20, 44 and
        // 68, so two are shown.
        shown = 0;
        while (shown < lines.size() && shown * lineStep + px <= boxH + 0.5f) ++shown;
    }
    const float blockH = shown ? (shown - 1) * lineStep + fm.lineHeight : 0;
    // The alignment value counts row by row over a 3 by 3 grid: 5 gives column 2 and row 1, which
    // is right and middle.
    int col = (int)style.alignment % 3, row = (int)style.alignment / 3;
    float top = row == 0 ? 0 : row == 1 ? (boxH - blockH) * 0.5f : boxH - blockH;
    top = std::round(top);

    r.quads.reserve(n);
    r.caretBytes.reserve(n + 1);
    r.caretPositions.reserve(n + 1);
    float penX = 0, lineTop = top;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& ln = lines[li];
        lineTop = top + li * lineStep;
        float x0 = col == 0 ? 0 : col == 1 ? (boxW - ln.width) * 0.5f : boxW - ln.width;
        penX = std::round(x0);
        const float baseline = lineTop + fm.ascender;
        // Hidden lines still go through the loop, so their characters have carets too.
        const bool draw = li < shown;
        for (size_t i = ln.begin; i < ln.end; ++i) {
            const RichChar& rc = chars[i];
            r.caretBytes.push_back(rc.byte);
            r.caretPositions.push_back({penX * unit, lineTop * unit});
            if (draw && glyphs[i] && !IsSpace(rc.cp)) {
                const GlyphInfo& g = *glyphs[i];
                if (g.page >= 0) {
                    // Only the drawn position is snapped to whole pixels. penX keeps its fraction,
                    // so rounding errors do not add up along the line.
                    float gx = std::round(penX) + g.bearingX, gy = std::round(baseline) - g.bearingY;
                    r.quads.push_back({{gx * unit, gy * unit, g.width * unit, g.height * unit},
                                       g.uv,
                                       rc.color,
                                       font.atlasPage((size_t)g.page).get()});
                }
            }
            penX += adv[i];
        }
        // The hard break (if any) sits at the end of its line.
        if (ln.end < n && chars[ln.end].cp == '\n') {
            r.caretBytes.push_back(chars[ln.end].byte);
            r.caretPositions.push_back({penX * unit, lineTop * unit});
        }
    }
    // After the last character (an empty text: where its first line would be).
    if (n == 0) {
        lineTop = top;
        penX = std::round(col == 0 ? 0 : col == 1 ? boxW * 0.5f : boxW);
    }
    // For a text with characters, penX and lineTop still hold the end of the last line here. This
    // entry makes the caret lists one longer than the characters.
    r.caretBytes.push_back(text.size());
    r.caretPositions.push_back({penX * unit, lineTop * unit});
}

// The reference is to the one stored result, which the next call with a changed input overwrites.
const TextLayoutResult& TextLayoutCache::Layout(std::string_view text, Vector2 size, const TextStyle& style) {
    m_rebuilt = !m_valid || text != m_text || !(size == m_size) || !(style == m_style);
    if (m_rebuilt) {
        m_text.assign(text);
        m_size = size;
        m_style = style;
        LayoutText(text, size, style, m_result);
        m_valid = true;
    }
    return m_result;
}

}  // namespace engine
