// Text: UTF-8 decoding, rich-text spans, line breaking, alignment and the glyph atlas.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"
#include "engine/render/text/Font.h"

using namespace engine;

namespace {

// One row of the decoding table below. The name only labels a failure, so the loop can run each
// row without stopping at the first bad one.
struct Utf8Case {
    const char* name;
    // A std::string rather than a char pointer, so that a row can carry a NUL byte by giving its
    // length.
    std::string bytes;
    std::u32string want;
};

// The rows fix how many replacement characters broken input yields. A valid start that is cut
// short becomes one: E4 B8 gives a single U+FFFD. Where the second byte can never follow the
// first, each byte is replaced by itself: ED A0 80 gives three, because A0 may not follow ED and
// then A0 and 80 are strays.
TEST(RenderUtf8, DecodesAndReplacesBrokenSequences) {
    const char32_t R = 0xFFFD;
    const std::vector<Utf8Case> cases = {
        {"ascii", "abc", U"abc"},
        {"chinese", "\xE4\xB8\xAD\xE6\x96\x87", U"中文"},
        {"four byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation", "a\x80z", {U'a', R, U'z'}},
        {"invalid lead byte", "a\xFF\xFE", {U'a', R, R}},
        {"overlong two byte", "\xC0\xAF", {R, R}},
        {"overlong three byte", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"truncated at end", "\xE4\xB8", {R}},
        {"truncated before ascii", "\xE4\xB8z", {R, U'z'}},
        {"truncated four byte then valid", "\xF0\x9F\x98\xE4\xB8\xAD", {R, U'中'}},
        {"nul byte kept", std::string("a\0b", 3), {U'a', 0, U'b'}},
        {"empty", "", U""},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.want) << c.name;
}

TEST(RenderUtf8, OffsetsAndRoundTrip) {
    // The bytes are 'a' at 0, a three-byte character at 1, the invalid FF at 4 and a four-byte
    // character at 5, hence the offsets expected below. There is one offset per code point and
    // none for the end of the string.
    std::string s = "a\xE4\xB8\xAD\xFF\xF0\x9F\x98\x80";
    std::vector<size_t> off;
    std::u32string cps = DecodeUtf8(s, &off);
    ASSERT_EQ(cps.size(), 4u);
    EXPECT_EQ(off, (std::vector<size_t>{0, 1, 4, 5}));
    std::string back;
    for (char32_t c : cps) AppendUtf8(back, c);
    // The round trip is not byte for byte once input was broken: the single FF comes back as EF BF
    // BD, the encoding of U+FFFD.
    EXPECT_EQ(back, "a\xE4\xB8\xAD\xEF\xBF\xBD\xF0\x9F\x98\x80");
    std::string bad;
    // Values that UTF-8 cannot carry, a surrogate and one past U+10FFFF, are written as U+FFFD
    // rather than skipped, so the output keeps one character per call.
    AppendUtf8(bad, 0xD800);
    AppendUtf8(bad, 0x110000);
    EXPECT_EQ(bad, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Encodes the characters that survive parsing back to UTF-8, so a test can compare what is shown
// with the source text.
std::string Visible(const std::vector<RichChar>& chars) {
    std::string s;
    for (auto& c : chars) AppendUtf8(s, c.cp);
    return s;
}

TEST(RenderRichText, NestedSpansTakeTheInnermostColour) {
    const Color base{0.5f, 0.5f, 0.5f, 1};
    auto chars = ParseRichText("<color=#ff0000>a<color=#00FF00>b</color>c</color>d", base);
    ASSERT_EQ(Visible(chars), "abcd");
    EXPECT_EQ(chars[0].color, Color::FromBytes(255, 0, 0));
    EXPECT_EQ(chars[1].color, Color::FromBytes(0, 255, 0));
    EXPECT_EQ(chars[2].color, Color::FromBytes(255, 0, 0));
    EXPECT_EQ(chars[3].color, base);
    // Byte offsets point into the source, past the tags.
    EXPECT_EQ(chars[0].byte, 15u);
    // The opening tag is 15 bytes long, so 'a' is byte 15, the second tag fills 16 to 30 and 'b'
    // is byte 31.
    EXPECT_EQ(chars[1].byte, 31u);
}

TEST(RenderRichText, UnclosedSpanRunsToTheEnd) {
    auto chars = ParseRichText("x<color=#0000ff>中文<color=#ffffff>y", Color::Black());
    ASSERT_EQ(Visible(chars), "x中文y");
    EXPECT_EQ(chars[0].color, Color::Black());
    EXPECT_EQ(chars[1].color, Color::FromBytes(0, 0, 255));
    EXPECT_EQ(chars[2].color, Color::FromBytes(0, 0, 255));
    EXPECT_EQ(chars[3].color, Color::White());
    // Many unclosed tags end too (no hang, no unbounded work).
    std::string many;
    // None of these 20000 starts is ever completed, so each of their 8 characters comes out as
    // text. A parser that scanned to the end of the string from each '<' would do quadratic work
    // here.
    for (int i = 0; i < 20000; ++i) many += "<color=#";
    EXPECT_EQ(ParseRichText(many, Color::White()).size(), many.size());
    std::string deep;
    // Here the tags are valid, so 20000 spans are open at once around a single visible character.
    // The nesting depth must not be limited by the call stack.
    for (int i = 0; i < 20000; ++i) deep += "<color=#ff0000>";
    auto one = ParseRichText(deep + "z", Color::White());
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].color, Color::FromBytes(255, 0, 0));
}

TEST(RenderRichText, AlphaSpansAndTheTextsOwnAlpha) {
    auto chars = ParseRichText("<color=#FF000080>a</color>b", Color{1, 1, 1, 0.5f});
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_FLOAT_EQ(chars[0].color.r, 1);
    // The eight-digit form carries its own alpha, which is multiplied by the text's alpha and does
    // not replace it: 128/255 * 0.5 is about 0.25.
    EXPECT_FLOAT_EQ(chars[0].color.a, 128 / 255.0f * 0.5f);
    EXPECT_FLOAT_EQ(chars[1].color.a, 0.5f);
}

TEST(RenderRichText, AnythingElseIsShownAsText) {
    // A tag counts only when it is lower case, has exactly six or eight hex digits and is closed
    // by '>' straight after them. Five, seven or ten digits, a colour name, a space or a missing
    // '>' leave the whole tag visible, and so does a close with no open span.
    const std::vector<std::string> literal = {
        "<b>bold</b>",          "<color=red>x</color>", "<color=#12345>x",  "<color=#1234567>x",
        "<color=#ff0000 >x",    "</color>",             "a < b > c",        "<",
        "<color=#gg0000>x",     "<COLOR=#ff0000>x",     "<color=#ff0000",   "<color=#ff000000ff>x",
    };
    for (const auto& s : literal) {
        auto chars = ParseRichText(s, Color::White());
        EXPECT_EQ(Visible(chars), s) << s;
        for (auto& c : chars) EXPECT_EQ(c.color, Color::White()) << s;
    }
    // A stray close after a span is closed shows too; rich text off shows every tag.
    EXPECT_EQ(Visible(ParseRichText("<color=#ff0000>a</color></color>", Color::White())), "a</color>");
    EXPECT_EQ(Visible(ParseRichText("<color=#ff0000>a", Color::White(), false)), "<color=#ff0000>a");
    EXPECT_EQ(StripRichText("<color=#ff0000>红</color>色<i>"), "红色<i>");
}

// ---- layout ----

class RenderTextLayout : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so without a usable font the layout
    // tests fail here instead of on confusing measurements.
    void SetUp() override {
        ASSERT_TRUE(Font::Default().ok()) << "no font";
        style.fontSize = 20;
    }
    // Measures a text on one unwrapped line. Tests build their box widths from this, so that they
    // hold for whatever metrics the font has.
    float Width(const std::string& s) {
        TextStyle st = style;
        st.horizontalOverflow = HorizontalOverflow::Overflow;
        return LayoutText(s, {10000, 1000}, st).preferredWidth;
    }
    // The line (0-based) each visible character lands on.
    std::vector<int> LinesOf(const TextLayoutResult& r) {
        // Divides each caret's y by the line height and rounds. This is valid only while the first
        // line starts at y 0 and lines are one line height apart, so not for centred text or other
        // spacing. The last caret is the end of the text, not a character, and is left out.
        std::vector<int> out;
        for (size_t i = 0; i + 1 < r.caretPositions.size(); ++i)
            out.push_back((int)std::lround(r.caretPositions[i].y / r.lineHeight));
        return out;
    }
    TextStyle style;
};

TEST_F(RenderTextLayout, TheFontDrawsSimplifiedTraditionalAndLatin) {
    Font& f = Font::Default();
    for (char32_t c : std::u32string(U"中文简體繁體國語Aa")) EXPECT_TRUE(f.HasGlyph(c)) << (unsigned)c;
    auto r = LayoutText("简体 繁體 English", {1000, 100}, style);
    // Two, two and seven characters make 11 quads.
    EXPECT_EQ(r.quads.size(), 11u);  // spaces draw nothing
    for (auto& q : r.quads) {
        EXPECT_GT(q.rect.width, 0);
        EXPECT_GT(q.rect.height, 0);
        EXPECT_NE(q.texture, nullptr);
    }
}

TEST_F(RenderTextLayout, LatinWrapsAtSpaces) {
    // The slack of 2 lets "hello world" fit despite rounding, but is too little for the next word.
    const float w = Width("hello world") + 2;
    auto r = LayoutText("hello world again", {w, 1000}, style);
    EXPECT_EQ(r.lineCount, 2);
    auto lines = LinesOf(r);
    EXPECT_EQ(lines[10], 0);  // 'd'
    EXPECT_EQ(lines[11], 0);  // the space stays at the end of line 0
    EXPECT_EQ(lines[12], 1);  // 'a' starts line 1
    EXPECT_FLOAT_EQ(r.caretPositions[12].x, 0);
    // The preferred width ignores wrapping; the preferred height counts the wrapped lines.
    EXPECT_NEAR(r.preferredWidth, Width("hello world again"), 0.01);
    EXPECT_NEAR(r.preferredHeight, r.lineHeight * 2, 1.0);
}

TEST_F(RenderTextLayout, AWordWiderThanTheLineBreaksWhereItMust) {
    auto r = LayoutText("abcdefghijkl", {Width("abc") + 1, 1000}, style);
    // Letters differ in width, so only a lower bound on the line count is certain.
    EXPECT_GE(r.lineCount, 4);
    EXPECT_EQ(r.quads.size(), 12u);  // nothing lost
    // Even a box narrower than one glyph gets one glyph a line, and ends.
    auto tiny = LayoutText("abc中文", {1, 1000}, style);
    EXPECT_EQ(tiny.lineCount, 5);
}

TEST_F(RenderTextLayout, ChineseBreaksBetweenAnyCharacters) {
    const float one = Width("中");
    // Two and a half characters of room hold two, so six characters make three lines.
    auto r = LayoutText("中文字体测试", {one * 2.5f, 1000}, style);
    EXPECT_EQ(r.lineCount, 3);
    EXPECT_EQ(LinesOf(r), (std::vector<int>{0, 0, 1, 1, 2, 2}));
    // Latin next to Chinese may break between them; the Latin word stays whole.
    auto m = LayoutText("Hello世界", {Width("Hello") + one * 0.5f, 1000}, style);
    EXPECT_EQ(LinesOf(m), (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
    auto t = LayoutText("繁體中文 and English words", {one * 3, 1000}, style);
    EXPECT_GE(t.lineCount, 4);
}

TEST_F(RenderTextLayout, PunctuationDoesNotStartALine) {
    const float one = Width("中");
    auto r = LayoutText("你好，世界。再见", {one * 2 + 1, 1000}, style);
    std::u32string cps = DecodeUtf8("你好，世界。再见");
    auto lines = LinesOf(r);
    ASSERT_EQ(lines.size(), cps.size());
    EXPECT_GE(r.lineCount, 3);
    for (size_t i = 1; i < cps.size(); ++i) {
        bool startsLine = lines[i] != lines[i - 1];
        EXPECT_FALSE(startsLine && (cps[i] == U'，' || cps[i] == U'。')) << i;
    }
}

TEST_F(RenderTextLayout, HardBreaksAndPreferredSizes) {
    auto r = LayoutText("aaaa\nb\n", {1000, 1000}, style);
    EXPECT_EQ(r.lineCount, 3);  // the trailing break opens an empty line
    EXPECT_NEAR(r.preferredWidth, Width("aaaa"), 0.01);
    EXPECT_NEAR(r.preferredHeight, r.lineHeight * 3, 1.0);
    // Caret: after the final '\n' it sits at the start of the third line.
    EXPECT_FLOAT_EQ(r.caretPositions.back().x, 0);
    EXPECT_NEAR(r.caretPositions.back().y, r.lineHeight * 2, 0.01);

    auto e = LayoutText("", {100, 100}, style);
    // Empty text has no lines and no height, yet keeps one caret stop so that a cursor has a
    // place.
    EXPECT_EQ(e.lineCount, 0);
    EXPECT_EQ(e.preferredHeight, 0);
    EXPECT_TRUE(e.quads.empty());
    ASSERT_EQ(e.caretPositions.size(), 1u);
}

TEST_F(RenderTextLayout, NineAnchors) {
    const Vector2 box{300, 200};
    const float w = Width("ab");
    for (int a = 0; a < 9; ++a) {
        // The cast relies on TextAnchor running row by row from the upper left: 5 is column 2, row
        // 1, the right end of the middle row.
        style.alignment = (TextAnchor)a;
        auto r = LayoutText("ab", box, style);
        int col = a % 3, row = a / 3;
        float wantX = col == 0 ? 0 : col == 1 ? (box.x - w) / 2 : box.x - w;
        float wantY = row == 0 ? 0 : row == 1 ? (box.y - r.lineHeight) / 2 : box.y - r.lineHeight;
        // The tolerance just over a half leaves room for an origin rounded to a whole unit.
        EXPECT_NEAR(r.caretPositions[0].x, wantX, 0.51) << a;
        EXPECT_NEAR(r.caretPositions[0].y, wantY, 0.51) << a;
        // Glyphs sit inside the box.
        for (auto& q : r.quads) {
            EXPECT_GE(q.rect.x, -1);
            EXPECT_LE(q.rect.x + q.rect.width, box.x + 1);
            EXPECT_GE(q.rect.y, -1);
            EXPECT_LE(q.rect.y + q.rect.height, box.y + 1);
        }
    }
}

TEST_F(RenderTextLayout, TruncateDropsLinesThatDoNotFitOverflowKeepsThem) {
    const std::string text = "l1\nl2\nl3\nl4\nl5";
    const float lh = LayoutText("x", {100, 100}, style).lineHeight;
    // Room for 2.2 lines shows two whole lines of two glyphs, so four quads. The line count and
    // preferred height still describe all five lines, which lets a caller size a box from a
    // truncated result.
    auto t = LayoutText(text, {100, lh * 2.2f}, style);
    EXPECT_EQ(t.lineCount, 5);
    EXPECT_EQ(t.quads.size(), 4u);
    EXPECT_NEAR(t.preferredHeight, lh * 5, 1.0);
    style.verticalOverflow = VerticalOverflow::Overflow;
    EXPECT_EQ(LayoutText(text, {100, lh * 2.2f}, style).quads.size(), 10u);
    // A text much larger than its box overflows; truncated, it draws nothing.
    style.verticalOverflow = VerticalOverflow::Truncate;
    style.fontSize = 60;
    EXPECT_TRUE(LayoutText("big", {300, 20}, style).quads.empty());
}

TEST_F(RenderTextLayout, LineSpacingAndPixelScale) {
    auto one = LayoutText("a\nb", {100, 500}, style);
    style.lineSpacing = 2;
    auto two = LayoutText("a\nb", {100, 500}, style);
    // Caret 2 is 'b', after 'a' and the line break. The first line stays at y 0, so doubling the
    // spacing doubles this y.
    EXPECT_NEAR(two.caretPositions[2].y, one.caretPositions[2].y * 2, 0.01);

    // 20 units at scale 2 rasterise at 40 pixels: the same layout as 40 at scale 1, halved.
    style.lineSpacing = 1;
    style.pixelScale = 2;
    auto scaled = LayoutText("Scale 缩放", {500, 500}, style);
    style.pixelScale = 1;
    style.fontSize = 40;
    auto big = LayoutText("Scale 缩放", {1000, 1000}, style);
    EXPECT_NEAR(scaled.preferredWidth * 2, big.preferredWidth, 0.01);
    ASSERT_EQ(scaled.quads.size(), big.quads.size());
    for (size_t i = 0; i < big.quads.size(); ++i) {
        EXPECT_NEAR(scaled.quads[i].rect.width * 2, big.quads[i].rect.width, 0.01);
        EXPECT_EQ(scaled.quads[i].uv, big.quads[i].uv);  // the same glyph bitmaps
    }
}

TEST_F(RenderTextLayout, SpanColoursReachTheGlyphsAndCaretsSkipTags) {
    style.color = Color::White();
    auto r = LayoutText("<color=#ff0000>ab</color>c", {500, 100}, style);
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_EQ(r.quads[0].color, Color::FromBytes(255, 0, 0));
    EXPECT_EQ(r.quads[2].color, Color::White());
    // The closing tag covers bytes 17 to 24, so the stop after 'b' is byte 25, where 'c' begins,
    // and 26 is the end of the source.
    EXPECT_EQ(r.caretBytes, (std::vector<size_t>{15, 16, 25, 26}));
    // Caret stops grow along the line.
    for (size_t i = 1; i < r.caretPositions.size(); ++i)
        EXPECT_GT(r.caretPositions[i].x, r.caretPositions[i - 1].x);
}

TEST_F(RenderTextLayout, InvalidBytesDrawAReplacementGlyph) {
    auto r = LayoutText("a\xFF\xE4\xB8", {500, 100}, style);
    EXPECT_EQ(r.quads.size(), 3u);
    // FF is one broken unit at byte 1 and the cut E4 B8 is one at byte 2, so the end stop jumps to
    // 4.
    EXPECT_EQ(r.caretBytes, (std::vector<size_t>{0, 1, 2, 4}));
    // Control characters take no room and draw nothing.
    auto c = LayoutText(std::string("a\x01\0b", 4), {500, 100}, style);
    EXPECT_EQ(c.quads.size(), 2u);
}

TEST_F(RenderTextLayout, TheCacheLaysOutAgainOnlyOnChange) {
    TextLayoutCache cache;
    cache.Layout("缓存 cache", {200, 50}, style);
    EXPECT_TRUE(cache.lastCallRebuilt());
    // The pointer refers to the cache's own result, so it is read before the next Layout call,
    // which may rebuild it.
    const TextLayoutResult* first = &cache.Layout("缓存 cache", {200, 50}, style);
    EXPECT_FALSE(cache.lastCallRebuilt());
    EXPECT_EQ(first->quads.size(), 7u);
    cache.Layout("缓存 cache!", {200, 50}, style);
    EXPECT_TRUE(cache.lastCallRebuilt());
    cache.Layout("缓存 cache!", {201, 50}, style);
    EXPECT_TRUE(cache.lastCallRebuilt());
    style.color = Color::Red();
    cache.Layout("缓存 cache!", {201, 50}, style);
    EXPECT_TRUE(cache.lastCallRebuilt());
    // This call repeats the one before, so it is served from the cache. Colours are stored in the
    // quads, which is why a colour change alone has to rebuild.
    EXPECT_EQ(cache.Layout("缓存 cache!", {201, 50}, style).quads[0].color, Color::Red());
    cache.Invalidate();
    cache.Layout("缓存 cache!", {201, 50}, style);
    EXPECT_TRUE(cache.lastCallRebuilt());
}

TEST(RenderGlyphAtlas, FullPagesStartNewOnesAndGlyphsNeverMove) {
    // The page size is set before the reset so that the default font created next uses it. Pages
    // of 128 hold about 5 x 5 glyphs of 24 pixels, so the 200 characters below need several.
    Font::SetAtlasPageSize(128);
    Font::ResetDefault();
    Font& f = Font::Default();
    ASSERT_TRUE(f.ok());
    // Held by value, as a record of the position before the atlas fills up.
    GlyphInfo first = f.Glyph(U'中', 24);
    ASSERT_EQ(first.page, 0);
    std::string many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 200; ++c) AppendUtf8(many, c);
    TextStyle st;
    st.fontSize = 24;
    auto r = LayoutText(many, {4000, 4000}, st);
    EXPECT_GT(f.atlasPageCount(), 3u);
    std::set<const Texture*> pages;
    for (auto& q : r.quads) pages.insert(q.texture);
    EXPECT_EQ(pages.size(), f.atlasPageCount());
    // The first glyph is where it was, and its pixels are in its page.
    const GlyphInfo& again = f.Glyph(U'中', 24);
    EXPECT_EQ(again.page, first.page);
    EXPECT_EQ(again.uv, first.uv);
    const Texture& page = *f.atlasPage(0);
    // Turns the uv fractions back into pixel positions within the page.
    int x0 = (int)(first.uv.x * page.width()), y0 = (int)(first.uv.y * page.height());
    float ink = 0;
    for (int y = y0; y < y0 + first.height; ++y)
        for (int x = x0; x < x0 + first.width; ++x) ink += page.GetAlpha(x, y);
    // Summed coverage must exceed a tenth of the glyph's area, which a blank or erased bitmap
    // would not reach.
    EXPECT_GT(ink, first.width * first.height * 0.1f);
    // Glyphs in one page do not overlap.
    for (size_t i = 0; i < r.quads.size(); ++i)
        for (size_t j = i + 1; j < r.quads.size(); ++j) {
            const auto& a = r.quads[i];
            const auto& b = r.quads[j];
            // Equal uv ranges on different pages are no overlap. Within a page, two glyphs are
            // apart if they are separated on either axis, and touching edges count as apart.
            if (a.texture != b.texture) continue;
            bool apart = a.uv.x + a.uv.width <= b.uv.x || b.uv.x + b.uv.width <= a.uv.x ||
                         a.uv.y + a.uv.height <= b.uv.y || b.uv.y + b.uv.height <= a.uv.y;
            ASSERT_TRUE(apart) << i << " " << j;
        }
    // Sizes share the pages; a glyph larger than a page is blank, not a crash.
    Font::SetAtlasPageSize(64);
    Font::ResetDefault();
    EXPECT_EQ(Font::Default().Glyph(U'中', 200).page, -1);
    // The glyph has no page but keeps its advance, so text around it is still spaced as if it were
    // drawn.
    EXPECT_GT(Font::Default().Glyph(U'中', 200).advance, 0);
    // The page size and default font are shared by the whole process, so both are renewed for the
    // tests that run afterwards.
    Font::SetAtlasPageSize(1024);
    Font::ResetDefault();
}

}  // namespace
