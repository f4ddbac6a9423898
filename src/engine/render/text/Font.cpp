/*
 * Finds a font through fontconfig, rasterises glyphs with FreeType when first asked for, and packs
 * them into Alpha8 atlas textures. A glyph request goes to the cache of its pixel size, then on a
 * miss picks a face that has the character, renders it, finds room on an atlas page and copies the
 * pixels there. Results, blank ones included, stay cached for the life of the Font. When no face
 * could be opened, metrics and advances are still made up from the pixel size, so text can be laid
 * out though nothing shows.
 */
#include "engine/render/text/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::unique_ptr<Font>& DefaultSlot() {
    static std::unique_ptr<Font> font;
    return font;
}
int g_pageSize = 1024;

struct FontFile {
    std::string file, family;
    int index = 0;
};

// True when the two names are equal ignoring case. Both are taken by value because they are
// lowered in place.
bool Lower(std::string a, std::string b) {
    auto low = [](std::string& s) {
        for (char& c : s) c = (char)std::tolower((unsigned char)c);
    };
    low(a);
    low(b);
    return a == b;
}

// Asks fontconfig for a face; `family` must match when given, and the face must cover
// Chinese when `needCJK`.
bool Match(const char* pattern, const char* family, bool needCJK, FontFile& out) {
    FcPattern* pat = FcNameParse((const FcChar8*)pattern);
    if (!pat) return false;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    // fontconfig answers with the closest installed font, not necessarily the one asked for, which
    // is why family and coverage are checked afterwards.
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!m) return false;
    bool ok = false;
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    int index = 0;
    FcCharSet* cs = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch) {
        FcPatternGetInteger(m, FC_INDEX, 0, &index);
        ok = true;
        if (family) {
            // A face may list several family names (localised ones too).
            ok = false;
            for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
                if (Lower((const char*)fam, family)) ok = true;
        }
        if (ok && needCJK)
            ok = FcPatternGetCharSet(m, FC_CHARSET, 0, &cs) == FcResultMatch && FcCharSetHasChar(cs, 0x4E2D) &&
                 FcCharSetHasChar(cs, 0x570B);  // 中 and the traditional 國
        if (ok) {
            // The strings belong to the pattern m, so they are copied out before it is destroyed.
            out.file = (const char*)file;
            out.family = (const char*)fam;
            out.index = index;
        }
    }
    FcPatternDestroy(m);
    return ok;
}

// Goes from strict to loose: the named families, then any sans-serif that covers Chinese, then any
// sans-serif at all with a warning. False when fontconfig cannot start or even the last step
// matches nothing.
bool FindFont(FontFile& out) {
    if (!FcInit()) return false;
    static const char* kPreferred[] = {"Noto Sans CJK SC", "Noto Sans CJK TC", "WenQuanYi Micro Hei",
                                       "WenQuanYi Zen Hei", "Source Han Sans SC", "Droid Sans Fallback"};
    for (const char* f : kPreferred)
        if (Match(f, f, true, out)) return true;
    if (Match("sans-serif:lang=zh-cn", nullptr, true, out)) return true;
    if (Match("sans-serif", nullptr, false, out)) {
        LogWarning("no font with Chinese glyphs found; using " + out.family);
        return true;
    }
    return false;
}

}  // namespace

Font& Font::Default() {
    auto& slot = DefaultSlot();
    if (!slot) slot.reset(new Font());
    return *slot;
}

void Font::ResetDefault() { DefaultSlot().reset(); }

// A Font copies this size when it is built, so an existing default font keeps its own until
// ResetDefault.
void Font::SetAtlasPageSize(int size) { g_pageSize = std::clamp(size, 64, 4096); }

Font::Font() : m_pageSize(g_pageSize) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        LogError("cannot start FreeType; text draws blank");
        return;
    }
    m_library = lib;
    FontFile f;
    if (!FindFont(f)) {
        LogError("no font found through fontconfig; text draws blank");
        return;
    }
    if (!Open(f.file, f.index)) {
        LogError("cannot open the font " + f.file + "; text draws blank");
        return;
    }
    m_family = f.family;
    m_file = f.file;
}

Font::~Font() {
    // Faces go before the library, because FT_Done_FreeType also destroys the faces still open in
    // it.
    for (Face& f : m_faces) FT_Done_Face((FT_Face)f.face);
    if (m_library) FT_Done_FreeType((FT_Library)m_library);
}

bool Font::Open(const std::string& file, int index) {
    FT_Face face = nullptr;
    if (FT_New_Face((FT_Library)m_library, file.c_str(), index, &face) != 0) return false;
    // Glyphs are rendered at arbitrary pixel sizes, which a face holding only fixed bitmaps cannot
    // do.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return false;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // The active size 0 matches no clamped size, so the first glyph drawn from this face sets its
    // real size.
    m_faces.push_back({face, file, index, 0});
    return true;
}

Font::SizeCache& Font::Size(int px) {
    if (px == m_lastPx && m_lastSize) return *m_lastSize;
    auto it = m_sizes.find(px);
    if (it != m_sizes.end()) {
        m_lastPx = px;
        m_lastSize = &it->second;
        return it->second;
    }
    // References into an unordered_map survive rehashing and no entry is erased, so m_lastSize and
    // the references handed out stay valid as long as the Font.
    SizeCache& sc = m_sizes[px];
    m_lastPx = px;
    m_lastSize = &sc;
    float asc = px * 0.88f, desc = px * 0.12f;
    if (!m_faces.empty()) {
        auto* face = (FT_Face)m_faces[0].face;
        float upem = face->units_per_EM ? (float)face->units_per_EM : 1000.0f;
        auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
        // The typographic box (the ideographic em box for CJK faces) centres text well;
        // the hhea box of CJK faces is much taller than the glyphs.
        if (os2 && os2->version != 0xFFFF && os2->sTypoAscender > 0) {
            asc = os2->sTypoAscender / upem * px;
            desc = -os2->sTypoDescender / upem * px;
        } else {
            asc = face->ascender / upem * px;
            desc = -face->descender / upem * px;
        }
    }
    // Spare height is split evenly above and below. At 20 px with a 17.6 / 2.4 box, the line is
    // 24, the ascender round(2 + 17.6) = 20 and the descender 4; taking the descender by
    // subtraction makes the two add up to the line exactly.
    float line = std::max(std::round(px * 1.2f), std::ceil(asc + desc));
    sc.metrics.lineHeight = line;
    sc.metrics.ascender = std::round((line - (asc + desc)) * 0.5f + asc);
    sc.metrics.descender = line - sc.metrics.ascender;
    return sc;
}

const FontMetrics& Font::Metrics(int px) { return Size(std::clamp(px, 1, 256)).metrics; }

bool Font::HasGlyph(char32_t cp) {
    return !m_faces.empty() && FT_Get_Char_Index((FT_Face)m_faces[0].face, cp) != 0;
}

// Needs at least one open face. The main face is tried before the map, so the map holds only
// characters it lacks.
size_t Font::FaceFor(char32_t cp) {
    if (FT_Get_Char_Index((FT_Face)m_faces[0].face, cp) != 0) return 0;
    auto it = m_faceFor.find(cp);
    if (it != m_faceFor.end()) return it->second;
    size_t chosen = 0;
    for (size_t i = 1; i < m_faces.size() && !chosen; ++i)
        if (FT_Get_Char_Index((FT_Face)m_faces[i].face, cp) != 0) chosen = i;
    // At most 8 faces are held open; beyond that, only those already loaded are searched.
    if (!chosen && m_faces.size() < 8 && cp >= 0x20) {
        // Ask fontconfig for any face with this character.
        FcPattern* pat = FcPatternCreate();
        FcCharSet* cs = FcCharSetCreate();
        FcCharSetAddChar(cs, cp);
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
        FcPatternAddString(pat, FC_FAMILY, (const FcChar8*)"sans-serif");
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* m = FcFontMatch(nullptr, pat, &res);
        FcChar8* file = nullptr;
        FcCharSet* has = nullptr;
        int index = 0;
        if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(m, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, cp)) {
            FcPatternGetInteger(m, FC_INDEX, 0, &index);
            bool known = false;
            // A face already open was tried in the loop above, so opening it again could not help.
            for (const Face& f : m_faces) known = known || (f.file == (const char*)file && f.index == index);
            if (!known && Open((const char*)file, index) &&
                FT_Get_Char_Index((FT_Face)m_faces.back().face, cp) != 0)
                chosen = m_faces.size() - 1;
        }
        if (m) FcPatternDestroy(m);
        FcPatternDestroy(pat);
        FcCharSetDestroy(cs);
    }
    // A failed search is stored too, as 0, so the costly fontconfig query runs at most once for a
    // character.
    m_faceFor.emplace(cp, chosen);
    return chosen;
}

// Fills a page in shelves, left to right and then down. On a 64 pixel page, glyphs of 20x24 land
// at x = 0, 21 and 42; a fourth would need 84 pixels, so it starts a new shelf at (0, 25).
bool Font::Place(int w, int h, int& page, int& x, int& y) {
    constexpr int kGap = 1;  // empty pixels between glyphs so linear filtering stays inside
    // A glyph too big for an empty page is refused here, or it would add a page and still not fit.
    if (w + kGap > m_pageSize || h + kGap > m_pageSize) return false;
    if (m_pages.empty() || [&] {
            Page& p = m_pages.back();
            if (p.cursorX + w + kGap > m_pageSize) {
                p.shelfY += p.shelfHeight;
                p.shelfHeight = 0;
                p.cursorX = 0;
            }
            return p.shelfY + h + kGap > m_pageSize;
        }()) {
        Page p;
        p.texture = Texture::Create(m_pageSize, m_pageSize, TextureFormat::Alpha8, nullptr,
                                    "glyph atlas " + std::to_string(m_pages.size()));
        m_pages.push_back(std::move(p));
    }
    Page& p = m_pages.back();
    page = (int)m_pages.size() - 1;
    x = p.cursorX;
    y = p.shelfY;
    p.cursorX += w + kGap;
    p.shelfHeight = std::max(p.shelfHeight, h + kGap);
    return true;
}

const GlyphInfo& Font::Glyph(char32_t cp, int px) {
    px = std::clamp(px, 1, 256);
    SizeCache& sc = Size(px);
    auto it = sc.glyphs.find(cp);
    if (it != sc.glyphs.end()) return it->second;
    // The entry is inserted before rendering, so each early return below leaves a cached blank
    // glyph and the failure is neither retried nor logged again.
    GlyphInfo& g = sc.glyphs[cp];
    ++m_glyphCount;
    if (m_faces.empty()) {
        g.advance = std::round(px * (cp < 0x2E80 ? 0.5f : 1.0f));
        return g;
    }
    // FaceFor may grow m_faces and move its elements, so this reference must be taken after it
    // returns.
    Face& f = m_faces[FaceFor(cp)];
    auto* face = (FT_Face)f.face;
    if (f.activeSize != px) {
        FT_Set_Pixel_Sizes(face, 0, (FT_UInt)px);
        f.activeSize = px;
    }
    FT_UInt index = FT_Get_Char_Index(face, cp);  // 0: the face's missing-glyph box
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        g.advance = std::round(px * 0.5f);
        return g;
    }
    FT_GlyphSlot slot = face->glyph;
    // FreeType advances are in 1/64 pixel: 680 is 10.625, rounded to 11.
    g.advance = std::round(slot->advance.x / 64.0f);
    const FT_Bitmap& bm = slot->bitmap;
    // A space ends here: it keeps its advance, but takes no atlas room and its page stays -1.
    if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    int w = (int)bm.width, h = (int)bm.rows;
    int page, x, y;
    if (!Place(w, h, page, x, y)) {
        LogWarning("glyph too large for the atlas at size " + std::to_string(px));
        return g;
    }
    std::vector<uint8_t> rows((size_t)w * h);
    for (int r = 0; r < h; ++r) {
        // Rows may be padded, so they are copied one at a time by pitch. A negative pitch is read
        // as bottom row first: with 3 rows, row 0 comes from the third in memory.
        const unsigned char* src = bm.buffer + (bm.pitch >= 0 ? r * bm.pitch : (h - 1 - r) * -bm.pitch);
        std::memcpy(&rows[(size_t)r * w], src, (size_t)w);
    }
    m_pages[page].texture->SetPixels(x, y, w, h, rows.data());
    g.width = w;
    g.height = h;
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.page = page;
    float s = 1.0f / m_pageSize;
    // Stored as position and size, not two corners. On a 1024 page, x = 512 and w = 16 give 0.5
    // and 0.015625.
    g.uv = {x * s, y * s, w * s, h * s};
    return g;
}

}  // namespace engine
