#pragma once
// A per-frame list of 2D quads for canvases, batched for drawing.
//
// Coordinates are pixels of the target (the window's drawable, or a render texture):
// origin at the top-left corner, x to the right, y downwards. Quads draw in the order
// pushed (painter's order). Consecutive quads go into one draw call while they share the
// clip rectangle and their textures fit the batch's texture slots (kMaxBatchTextures
// distinct textures per call); a change of clip always starts a new call. A quad wholly
// outside its clip rectangle is dropped.
//
// The UI kit pushes its canvases into Renderer::canvas() from a Render pass (see
// Renderer.h); the renderer submits the list at the end of the frame and clears it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

struct GlyphQuad;
struct TextLayoutResult;

// A clipping rectangle in target pixels, or none.
struct Clip {
    bool enabled = false;
    Rect rect;
    static constexpr Clip None() { return {}; }
    static constexpr Clip To(Rect r) { return {true, r}; }
    // The overlap with another rectangle (nested scroll views); an empty overlap is a
    // zero-size clip that drops everything.
    Clip Intersect(Rect r) const;
    bool operator==(const Clip&) const = default;
};

struct Vertex2D {
    float x, y;      // target pixels
    float u, v;      // texture coordinates, origin top-left
    uint32_t color;  // RGBA bytes (r in the lowest byte)
    float slot;      // which of the batch's textures
    Vertex2D() {}    // left uninitialised: lists grow by whole quads and fill them at once
    Vertex2D(float x_, float y_, float u_, float v_, uint32_t c, float s)
        : x(x_), y(y_), u(u_), v(v_), color(c), slot(s) {}
};

struct Batch {
    Clip clip;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
    int textureCount = 0;
    std::shared_ptr<Texture> textures[8];
};

class DrawList {
public:
    static constexpr int kMaxBatchTextures = 8;

    // Clears quads and batches; keeps the memory.
    void Clear();

    // A rectangle with the texture's uv rectangle (normalised, origin top-left). A null
    // texture draws the colour alone.
    void PushQuad(const Rect& rect, const Rect& uv, Color color, const Texture* texture = nullptr,
                  const Clip& clip = Clip::None());
    // A general quad (rotated, or a part of a radial fill): corners in the order top-left,
    // top-right, bottom-right, bottom-left, with their uvs.
    void PushQuad(const Vector2 corners[4], const Vector2 uvs[4], Color color, const Texture* texture,
                  const Clip& clip = Clip::None());
    // A whole sprite stretched over the rectangle.
    void PushSprite(const Rect& rect, const Sprite& sprite, Color color, const Clip& clip = Clip::None());
    // A nine-slice sprite: corners keep their size (border pixels times `borderScale`,
    // shrunk evenly when the rectangle is smaller than the two borders), edges stretch
    // along one axis, the centre along both (left out when !fillCenter). A sprite with no
    // borders draws as PushSprite.
    void PushNineSlice(const Rect& rect, const Sprite& sprite, Color color, const Clip& clip = Clip::None(),
                       bool fillCenter = true, float borderScale = 1);
    // The glyph quads of a laid-out text, placed with their rect's top-left at `origin`
    // and scaled by `scale`; each glyph's colour is multiplied by `tint`.
    void PushText(const TextLayoutResult& layout, Vector2 origin, Color tint = Color::White(),
                  const Clip& clip = Clip::None(), Vector2 scale = {1, 1});
    // The same for glyphs kept elsewhere.
    struct GlyphRun {
        const GlyphQuad* glyphs;
        size_t count;
        Vector2 origin;
        Color tint;
        Vector2 scale;
    };
    void PushGlyphs(const GlyphQuad* glyphs, size_t count, Vector2 origin, Color tint = Color::White(),
                    const Clip& clip = Clip::None(), Vector2 scale = {1, 1});
    // Many texts under one clip in one call, in order (a crowd's damage numbers): the list
    // grows once for all of them.
    void PushGlyphRuns(const GlyphRun* runs, size_t n, const Clip& clip = Clip::None());

    size_t quadCount() const { return m_vertices.size() / 4; }
    const std::vector<Vertex2D>& vertices() const { return m_vertices; }  // 4 per quad
    const std::vector<Batch>& batches() const { return m_batches; }
    // One draw call per batch.
    size_t drawCallCount() const { return m_batches.size(); }

    static uint32_t PackColor(Color c);

private:
    // The slot of the texture in the current batch, starting a new batch when the clip
    // differs or the slots are full. Sets m_lastFlip.
    inline int SlotFor(const Texture* texture, const Clip& clip);
    int NewSlot(const Texture* texture, const Clip& clip);
    // Writes one quad at `v` (room made beforehand) and returns the next free vertex.
    inline Vertex2D* Put(Vertex2D* v, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                         uint32_t c, const Texture* texture, const Clip& clip);

    std::vector<Vertex2D> m_vertices;
    std::vector<Batch> m_batches;
    const Texture* m_lastTexture = nullptr;  // in the last batch, at m_lastSlot
    int m_lastSlot = 0;
    bool m_lastFlip = false;
};

}  // namespace engine
