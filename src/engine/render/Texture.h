#pragma once
// Textures: pixels kept on the CPU side (hit tests, headless runs, atlases) and uploaded
// to OpenGL lazily, the first time a frame draws them with a GL context alive. With no
// context (headless) a texture is just its pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TextureFormat {
    RGBA8,   // 4 bytes a pixel, straight (not premultiplied) alpha
    Alpha8,  // 1 byte a pixel, drawn as white with that alpha (glyph atlases)
};

class Texture : public std::enable_shared_from_this<Texture> {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes a PNG file at an absolute or working-folder path (mod pictures). A missing or
    // undecodable file is null and a log line.
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
    // The game's own pictures (sprites by resource path): with a GL context the same as
    // LoadFile; without one (headless) only the size is read now, and the pixels are
    // decoded the first time something reads them (an alpha hit test), so a headless run
    // decodes no picture it never looks into. A picture that then fails to decode logs a
    // line and reads as transparent.
    static std::shared_ptr<Texture> LoadFileWhenNeeded(const std::string& path);
    // Decodes PNG bytes held in memory; `name` is for logs.
    static std::shared_ptr<Texture> LoadMemory(const std::string& bytes, const std::string& name);
    // A texture of the given pixels (rows top to bottom; RGBA8: w*h*4 bytes, Alpha8: w*h).
    // `pixels` may be null for a cleared texture. Null for a bad size.
    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format,
                                           const uint8_t* pixels = nullptr, std::string name = "");
    // A shared 1x1 white texture: untextured (colour) quads draw with it.
    static const std::shared_ptr<Texture>& White();

    int width() const { return m_width; }
    int height() const { return m_height; }
    TextureFormat format() const { return m_format; }
    const std::string& name() const { return m_name; }
    // Unique for the life of the process (batching and caches key on it).
    uint64_t id() const { return m_id; }

    // Pixels, rows top to bottom. Empty for a render texture.
    const std::vector<uint8_t>& pixels() const {
        if (!m_deferredPath.empty()) Decode();
        return m_pixels;
    }
    // Whether the pixels are still to be decoded (headless sprites nobody looked into).
    bool pixelsDeferred() const { return !m_deferredPath.empty(); }
    // Alpha in [0, 1] at a pixel (origin top-left), 1 outside or when no pixels are kept.
    float GetAlpha(int x, int y) const;
    // Replaces a block of pixels (same format, rows top to bottom); clipped to the texture.
    void SetPixels(int x, int y, int w, int h, const uint8_t* src);
    // Nearest-neighbour sampling instead of linear.
    bool pointFilter = false;
    // Set before the first draw: the picture repeats past its edges, and is sampled through
    // mipmaps (model skins and ground seen at a slant).
    bool repeat = false;
    bool mipmaps = false;

    // True when GL samples this texture upside down (render targets): quads drawing it
    // flip their v coordinates.
    virtual bool flipsV() const { return false; }

    // GL side, used by the renderer. Uploads pending pixels; 0 with no GL context.
    unsigned GLHandle();

protected:
    Texture(int w, int h, TextureFormat f, std::string name);
    static uint64_t NextId();
    int m_width = 0, m_height = 0;
    TextureFormat m_format = TextureFormat::RGBA8;
    std::string m_name;
    uint64_t m_id = 0;
    mutable std::vector<uint8_t> m_pixels;
    mutable std::string m_deferredPath;  // a picture whose pixels are decoded on first read
    void Decode() const;
    // Rows [m_dirtyY0, m_dirtyY1) changed since the last upload.
    int m_dirtyY0 = 0, m_dirtyY1 = 0;
    unsigned m_gl = 0;
    uint64_t m_glContext = 0;  // which GL context made m_gl (0: none)
    bool m_glPointFilter = false;
};

// A picture a camera (or a draw list) renders into; a RawImage shows it like any texture.
// Headless: no GL storage, Begin returns false and drawing it draws nothing visible.
class RenderTexture : public Texture {
public:
    static std::shared_ptr<RenderTexture> Create(int width, int height, std::string name = "");
    ~RenderTexture() override;

    // Makes the texture the target of GL drawing (its framebuffer, viewport = its size).
    // False with no GL context. End returns drawing to the frame's target.
    bool Begin();
    void End();
    // Clears it (inside Begin/End or not).
    void Clear(Color c = Color::Clear());
    // Changes the size; the contents are lost.
    void Resize(int width, int height);

    bool flipsV() const override { return true; }
    unsigned framebuffer() const { return m_fbo; }

private:
    RenderTexture(int w, int h, std::string name);
    bool EnsureFramebuffer();
    unsigned m_fbo = 0;
    unsigned m_depth = 0;
    uint64_t m_fboContext = 0;
};

}  // namespace engine
