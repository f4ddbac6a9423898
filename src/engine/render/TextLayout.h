#pragma once
// Text layout: UTF-8 text (invalid bytes show as U+FFFD), optional rich-text colour spans
// <color=#RRGGBB> / <color=#RRGGBBAA> ... </color> (nested; an unclosed span runs to the
// end; other tags show as text), laid out in a rectangle with one of nine anchors, line
// wrapping (CJK may break between any two characters, other scripts at spaces; a word
// wider than the line breaks where it must), '\n' hard breaks and a line spacing factor.
// Best fit is not supported. Works the same headless (FreeType, no GL).
//
// Units: the rectangle, the font size and the output are in layout units (canvas units).
// Glyphs are rasterised at fontSize * pixelScale pixels so that a canvas scaled to the
// screen gets crisp text: pass the canvas's scale factor as pixelScale. y runs downwards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Utf8.h"

namespace engine {

class Texture;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

struct TextStyle {
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color = Color::White();
    bool richText = true;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    // Truncate drops lines that do not fit wholly in the rectangle's height.
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1;
    float pixelScale = 1;
    bool operator==(const TextStyle&) const = default;
};

struct GlyphQuad {
    Rect rect;  // layout units, relative to the layout rectangle's top-left
    Rect uv;    // in the atlas page, normalised, origin top-left
    Color color;
    const Texture* texture;  // an atlas page of the font (lives as long as the process)
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    // Width of the widest line with no wrapping; height of all lines wrapped at the
    // rectangle's width (what a scroll list's content height needs). Layout units.
    float preferredWidth = 0;
    float preferredHeight = 0;
    int lineCount = 0;         // lines after wrapping (all of them, drawn or not)
    float lineHeight = 0;      // one line, spacing included
    // Caret stops of the visible text (tags removed), one per code point plus one after
    // the last: byte offset into the source text, and the top-left of the caret.
    std::vector<size_t> caretBytes;
    std::vector<Vector2> caretPositions;
};

// Lays a text out in a rectangle of the given size.
TextLayoutResult LayoutText(std::string_view text, Vector2 size, const TextStyle& style);
// The same into a kept result, reusing its lists: a text laid out again allocates nothing
// once they have grown.
void LayoutText(std::string_view text, Vector2 size, const TextStyle& style, TextLayoutResult& out);

// Keeps a layout until its text, size or style changes (the UI Text component holds one).
class TextLayoutCache {
public:
    const TextLayoutResult& Layout(std::string_view text, Vector2 size, const TextStyle& style);
    bool lastCallRebuilt() const { return m_rebuilt; }
    void Invalidate() { m_valid = false; }

private:
    std::string m_text;
    Vector2 m_size;
    TextStyle m_style;
    bool m_valid = false;
    bool m_rebuilt = false;
    TextLayoutResult m_result;
};

// ---- Pieces of the layout, exposed for tests and text editing ----

// DecodeUtf8 and AppendUtf8 are in engine/core/Utf8.h.

struct RichChar {
    char32_t cp;
    size_t byte;  // offset in the source text
    Color color;
};
// Splits rich text into visible code points with their colours (`base` outside spans).
std::vector<RichChar> ParseRichText(std::string_view text, Color base, bool richText = true);
void ParseRichText(std::string_view text, Color base, bool richText, std::vector<RichChar>& out);
// The visible text with the colour tags removed.
std::string StripRichText(std::string_view text);

}  // namespace engine
