#pragma once
// The game's font: one face found through fontconfig, preferring a CJK-capable sans
// (Noto Sans CJK SC, then WenQuanYi), rasterised by FreeType on demand into shared atlas
// pages of Alpha8 textures. Pages never move glyphs: a full page starts a new one.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct GlyphInfo {
    float advance = 0;                 // pixels
    int bearingX = 0, bearingY = 0;    // pixels from the pen to the bitmap's left / top
    int width = 0, height = 0;         // bitmap pixels (0 for blank glyphs)
    int page = -1;                     // atlas page, -1 for blank glyphs
    Rect uv;                           // in the page, normalised
};

struct FontMetrics {
    float ascender = 0;   // pixels above the baseline
    float descender = 0;  // pixels below (positive)
    float lineHeight = 0; // baseline to baseline
};

class Font {
public:
    // The default font, opened on first use. Never null: with no usable font file every
    // glyph is blank (and one log line says so).
    static Font& Default();
    // Drops the default font and its atlases (tests); the next Default() opens it again.
    static void ResetDefault();
    // Size of new atlas pages (tests use small pages to see them fill up). Default 1024.
    static void SetAtlasPageSize(int size);

    bool ok() const { return !m_faces.empty(); }
    const std::string& family() const { return m_family; }
    const std::string& file() const { return m_file; }

    // Pixel sizes are clamped to [1, 256].
    const FontMetrics& Metrics(int pixelSize);
    // The glyph of a code point at a pixel size, rasterised into an atlas on first use.
    // A code point the face lacks comes from another installed face that has it (found
    // through fontconfig), else it is the face's missing-glyph box.
    const GlyphInfo& Glyph(char32_t cp, int pixelSize);
    bool HasGlyph(char32_t cp);

    size_t atlasPageCount() const { return m_pages.size(); }
    const std::shared_ptr<Texture>& atlasPage(size_t i) const { return m_pages[i].texture; }
    size_t glyphCount() const { return m_glyphCount; }

    ~Font();

private:
    Font();
    struct Page {
        std::shared_ptr<Texture> texture;
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
    };
    struct SizeCache {
        FontMetrics metrics;
        std::unordered_map<char32_t, GlyphInfo> glyphs;
    };
    struct Face {
        void* face = nullptr;  // FT_Face
        std::string file;
        int index = 0;
        int activeSize = 0;
    };
    bool Open(const std::string& file, int index);
    SizeCache& Size(int pixelSize);
    bool Place(int w, int h, int& page, int& x, int& y);
    // Which face draws a code point: 0 the main face, or a fallback.
    size_t FaceFor(char32_t cp);

    void* m_library = nullptr;  // FT_Library
    std::vector<Face> m_faces;  // [0] the main face, then fallbacks
    std::unordered_map<char32_t, size_t> m_faceFor;
    std::string m_family, m_file;
    std::unordered_map<int, SizeCache> m_sizes;
    int m_lastPx = 0;                  // the size asked for last, found without a lookup
    SizeCache* m_lastSize = nullptr;
    std::vector<Page> m_pages;
    size_t m_glyphCount = 0;
    int m_pageSize;
};

}  // namespace engine
