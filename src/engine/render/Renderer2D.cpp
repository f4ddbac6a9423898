/*
 * Turns rectangles, sprites, nine-slices and glyph runs into one flat vertex array, four vertices
 * to a quad, grouped into batches that share a clip and a limited set of textures. A push drops
 * what is invisible or outside the clip, packs the colour, gets the texture's slot from SlotFor,
 * writes vertices and adds to the last batch's quad count. Only the last batch is ever extended,
 * so quads are drawn in the order pushed. The last texture, slot and flip are remembered between
 * pushes, and m_lastFlip must be read after the SlotFor call it belongs to.
 */
#include "engine/render/Renderer2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/TextLayout.h"

namespace engine {
namespace {
inline uint32_t Byte(float v) {
    v = v < 0 ? 0 : v > 1 ? 1 : v;
    return (uint32_t)(v * 255.0f + 0.5f);
}
inline uint32_t Pack(Color c) { return Byte(c.r) | Byte(c.g) << 8 | Byte(c.b) << 16 | Byte(c.a) << 24; }

// Touching edges count as outside: with a clip from x 0 to 100, a quad starting at x = 100 is
// dropped. An enabled clip without area drops everything.
inline bool Culled(float x0, float y0, float x1, float y1, const Clip& clip) {
    if (!clip.enabled) return false;
    const Rect& c = clip.rect;
    return c.width <= 0 || c.height <= 0 || x1 <= c.x || y1 <= c.y || x0 >= c.x + c.width || y0 >= c.y + c.height;
}
}  // namespace

Clip Clip::Intersect(Rect r) const {
    if (!enabled) return To(r);
    float x0 = std::max(rect.x, r.x), y0 = std::max(rect.y, r.y);
    float x1 = std::min(rect.x + rect.width, r.x + r.width), y1 = std::min(rect.y + rect.height, r.y + r.height);
    // Rectangles that do not meet give a zero size, never a negative one: x 0..10 with 20..30
    // gives x0 = 20, x1 = 10 and width 0.
    return To({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
}

uint32_t DrawList::PackColor(Color c) { return Pack(c); }

void DrawList::Clear() {
    m_vertices.clear();
    m_batches.clear();
    // Must be forgotten along with the batches, since SlotFor takes a remembered texture as proof
    // that a last batch exists.
    m_lastTexture = nullptr;
}

// The slower path behind SlotFor. It looks for the texture in the last batch, then appends it if
// there is room, and otherwise opens a new batch. A batch carries one clip, so another clip also
// forces a new one.
int DrawList::NewSlot(const Texture* t, const Clip& clip) {
    int slot = -1;
    if (!m_batches.empty()) {
        Batch& b = m_batches.back();
        if (b.clip == clip) {
            for (int i = 0; i < b.textureCount && slot < 0; ++i)
                if (b.textures[i].get() == t) slot = i;
            if (slot < 0 && b.textureCount < kMaxBatchTextures) {
                // The batch takes a share of the texture, keeping it alive until the list is
                // cleared. The texture must already be owned by a shared_ptr.
                b.textures[b.textureCount] = std::const_pointer_cast<Texture>(t->shared_from_this());
                slot = b.textureCount++;
            }
        }
    }
    if (slot < 0) {
        Batch nb;
        nb.clip = clip;
        // Relies on the previous batch's quad count being complete, so a caller that counts late
        // must add its quads before asking for a slot.
        nb.firstQuad = m_batches.empty() ? 0 : m_batches.back().firstQuad + m_batches.back().quadCount;
        nb.textures[0] = std::const_pointer_cast<Texture>(t->shared_from_this());
        nb.textureCount = 1;
        m_batches.push_back(std::move(nb));
        slot = 0;
    }
    m_lastTexture = t;
    m_lastSlot = slot;
    m_lastFlip = t->flipsV();
    return slot;
}

// The quick path, run for almost every quad. No texture means the white one, so plain colours
// batch like pictures. The clip is compared even when the texture matches, because a changed clip
// needs another batch.
__attribute__((always_inline)) inline int DrawList::SlotFor(const Texture* texture, const Clip& clip) {
    const Texture* t = texture ? texture : Texture::White().get();
    if (t == m_lastTexture && m_batches.back().clip == clip) return m_lastSlot;
    if (m_lastTexture && m_batches.back().clip == clip) {
        // Interleaved textures (panel, icon, glyphs) already in the batch.
        const Batch& b = m_batches.back();
        for (int i = 0; i < b.textureCount; ++i)
            if (b.textures[i].get() == t) {
                m_lastTexture = t;
                m_lastSlot = i;
                m_lastFlip = t->flipsV();
                return i;
            }
    }
    return NewSlot(t, clip);
}

// Writes one quad into room the caller has already made at v; SlotFor does not touch the vertex
// array, so v stays valid. Corners run top left, top right, bottom right, bottom left, which the
// renderer's index pattern 0 1 2, 0 2 3 expects.
__attribute__((always_inline)) inline Vertex2D* DrawList::Put(Vertex2D* v, float x0, float y0, float x1, float y1,
                                                              float u0, float v0, float u1, float v1, uint32_t c,
                                                              const Texture* texture, const Clip& clip) {
    const float slot = (float)SlotFor(texture, clip);
    if (m_lastFlip) {
        v0 = 1 - v0;
        v1 = 1 - v1;
    }
    v[0] = {x0, y0, u0, v0, c, slot};
    v[1] = {x1, y0, u1, v0, c, slot};
    v[2] = {x1, y1, u1, v1, c, slot};
    v[3] = {x0, y1, u0, v1, c, slot};
    ++m_batches.back().quadCount;
    return v + 4;
}

// The rejections come before Put, so a quad that is not drawn neither opens a batch nor takes a
// texture slot.
void DrawList::PushQuad(const Rect& r, const Rect& uv, Color color, const Texture* texture, const Clip& clip) {
    if (r.width <= 0 || r.height <= 0) return;
    const uint32_t c = Pack(color);
    if ((c >> 24) == 0) return;  // invisible
    const float x1 = r.x + r.width, y1 = r.y + r.height;
    if (Culled(r.x, r.y, x1, y1, clip)) return;
    const size_t n = m_vertices.size();
    m_vertices.resize(n + 4);
    Put(&m_vertices[n], r.x, r.y, x1, y1, uv.x, uv.y, uv.x + uv.width, uv.y + uv.height, c, texture, clip);
}

void DrawList::PushQuad(const Vector2 p[4], const Vector2 uv[4], Color color, const Texture* texture,
                        const Clip& clip) {
    const uint32_t c = Pack(color);
    if ((c >> 24) == 0) return;
    // Culling uses the box around the four corners, so a turned quad may be kept although only its
    // box meets the clip.
    float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    // Only a quad shrunk to a point is dropped here; one that is flat along a single axis passes.
    if (x1 <= x0 && y1 <= y0) return;
    if (Culled(x0, y0, x1, y1, clip)) return;
    const float slot = (float)SlotFor(texture, clip);
    const bool flip = m_lastFlip;
    for (int i = 0; i < 4; ++i) m_vertices.emplace_back(p[i].x, p[i].y, uv[i].x, flip ? 1 - uv[i].y : uv[i].y, c, slot);
    ++m_batches.back().quadCount;
}

void DrawList::PushSprite(const Rect& rect, const Sprite& sprite, Color color, const Clip& clip) {
    PushQuad(rect, sprite.uv(), color, sprite.texture().get(), clip);
}

// Cuts the rectangle and the sprite by four lines each way into nine pieces. Corners keep their
// border size, edges stretch along one axis and the centre along both. All the pieces use one
// texture, so one slot serves them.
void DrawList::PushNineSlice(const Rect& rect, const Sprite& sprite, Color color, const Clip& clip, bool fillCenter,
                             float borderScale) {
    SpriteBorder b = sprite.border();
    if (b.IsZero()) {
        PushSprite(rect, sprite, color, clip);
        return;
    }
    const uint32_t c = Pack(color);
    if ((c >> 24) == 0 || rect.width <= 0 || rect.height <= 0) return;
    if (Culled(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, clip)) return;
    // Written as a negation so that NaN falls back to 1 as well as zero and negative scales.
    if (!(borderScale > 0)) borderScale = 1;
    float L = b.left * borderScale, R = b.right * borderScale, T = b.top * borderScale, B = b.bottom * borderScale;
    // A rectangle smaller than its two borders shrinks them evenly.
    if (L + R > rect.width) {
        // Borders of 30 and 10 in a width of 20 give f = 0.5, so 15 and 5. The middle column is
        // then empty and the loop skips it.
        float f = rect.width / (L + R);
        L *= f;
        R *= f;
    }
    if (T + B > rect.height) {
        float f = rect.height / (T + B);
        T *= f;
        B *= f;
    }
    const Texture* tex = sprite.texture().get();
    const float tw = (float)tex->width(), th = (float)tex->height();
    const Rect sr = sprite.rect();
    const float xs[4] = {rect.x, rect.x + L, rect.x + rect.width - R, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + T, rect.y + rect.height - B, rect.y + rect.height};
    // Texture coordinates use the sprite's own borders, since borderScale and the shrinking change
    // only the drawn size.
    const float us[4] = {sr.x / tw, (sr.x + b.left) / tw, (sr.x + sr.width - b.right) / tw, (sr.x + sr.width) / tw};
    const float vs[4] = {sr.y / th, (sr.y + b.top) / th, (sr.y + sr.height - b.bottom) / th, (sr.y + sr.height) / th};
    const float slot = (float)SlotFor(tex, clip);
    const bool flip = m_lastFlip;
    const size_t n0 = m_vertices.size();
    // Makes room for all nine pieces; the unused end is cut off below.
    m_vertices.resize(n0 + 9 * 4);
    Vertex2D* v = m_vertices.data() + n0;
    for (int j = 0; j < 3; ++j) {
        if (ys[j + 1] <= ys[j]) continue;
        const float v0 = flip ? 1 - vs[j] : vs[j], v1 = flip ? 1 - vs[j + 1] : vs[j + 1];
        for (int i = 0; i < 3; ++i) {
            if ((i == 1 && j == 1 && !fillCenter) || xs[i + 1] <= xs[i]) continue;
            if (Culled(xs[i], ys[j], xs[i + 1], ys[j + 1], clip)) continue;
            v[0] = {xs[i], ys[j], us[i], v0, c, slot};
            v[1] = {xs[i + 1], ys[j], us[i + 1], v0, c, slot};
            v[2] = {xs[i + 1], ys[j + 1], us[i + 1], v1, c, slot};
            v[3] = {xs[i], ys[j + 1], us[i], v1, c, slot};
            v += 4;
        }
    }
    const size_t end = (size_t)(v - m_vertices.data());
    // The count comes from how far v moved: a frame without its centre writes 32 vertices, so 8
    // quads.
    m_batches.back().quadCount += (uint32_t)((end - n0) / 4);
    m_vertices.resize(end);
}

void DrawList::PushText(const TextLayoutResult& layout, Vector2 origin, Color tint, const Clip& clip, Vector2 scale) {
    PushGlyphs(layout.quads.data(), layout.quads.size(), origin, tint, clip, scale);
}

void DrawList::PushGlyphs(const GlyphQuad* glyphs, size_t count, Vector2 origin, Color tint, const Clip& clip,
                          Vector2 scale) {
    const GlyphRun run{glyphs, count, origin, tint, scale};
    PushGlyphRuns(&run, 1, clip);
}

// Writes several runs under one clip. Quads are tallied in a local and added to the batch only
// when the texture changes or the loop ends.
void DrawList::PushGlyphRuns(const GlyphRun* runs, size_t n, const Clip& clip) {
    size_t total = 0;
    for (size_t r = 0; r < n; ++r) total += runs[r].count;
    if (total == 0) return;
    // The hot loop of text-heavy screens: grow once, write in place, trim at the end.
    const size_t n0 = m_vertices.size();
    // Nothing in the loop may grow the array again, or v would dangle.
    m_vertices.resize(n0 + total * 4);
    Vertex2D* v = m_vertices.data() + n0;
    const Texture* tex = nullptr;  // the glyphs' page; changes rarely
    float slot = 0;
    bool flip = false;
    uint32_t added = 0;  // quads not yet counted into the current batch
    for (const GlyphRun* run = runs; run != runs + n; ++run) {
        const Color tint = run->tint;
        const bool plainTint = tint == Color::White();
        if (!plainTint && tint.a <= 0) continue;
        const Vector2 origin = run->origin, scale = run->scale;
        // No normal colour equals this, so the first glyph always packs. It is reset for each run
        // because the packed value includes that run's tint.
        Color lastColor{-1, -1, -1, -1};
        uint32_t packed = 0;
        for (const GlyphQuad *g = run->glyphs, *end = run->glyphs + run->count; g != end; ++g) {
            if (std::memcmp(&g->color, &lastColor, sizeof(Color)) != 0) {
                lastColor = g->color;
                packed = Pack(plainTint ? g->color
                                        : Color{g->color.r * tint.r, g->color.g * tint.g, g->color.b * tint.b,
                                                g->color.a * tint.a});
            }
            if ((packed >> 24) == 0) continue;
            const float x0 = origin.x + g->rect.x * scale.x, y0 = origin.y + g->rect.y * scale.y;
            const float x1 = x0 + g->rect.width * scale.x, y1 = y0 + g->rect.height * scale.y;
            if (!(x1 > x0 && y1 > y0) || Culled(x0, y0, x1, y1, clip)) continue;
            // The test for a null tex makes the first visible glyph ask for a slot even when it
            // has no texture of its own.
            if (g->texture != tex || !tex) {
                // With 3 quads counted and 12 pending in a batch starting at 0, the next batch
                // must start at quad 15; without this it would start at 3 and draw the wrong
                // vertices.
                if (added) m_batches.back().quadCount += added;  // before a new batch may start
                added = 0;
                slot = (float)SlotFor(g->texture, clip);
                flip = m_lastFlip;
                tex = g->texture ? g->texture : Texture::White().get();
            }
            const float u0 = g->uv.x, u1 = g->uv.x + g->uv.width;
            const float v0 = flip ? 1 - g->uv.y : g->uv.y, v1 = flip ? 1 - (g->uv.y + g->uv.height) : g->uv.y + g->uv.height;
            v[0] = {x0, y0, u0, v0, packed, slot};
            v[1] = {x1, y0, u1, v0, packed, slot};
            v[2] = {x1, y1, u1, v1, packed, slot};
            v[3] = {x0, y1, u0, v1, packed, slot};
            v += 4;
            ++added;
        }
    }
    if (added) m_batches.back().quadCount += added;
    const size_t end = (size_t)(v - m_vertices.data());
    // Skipped glyphs leave spare room at the end. Kept, it would put the next push's vertices
    // beyond the place its batch's firstQuad and count point to.
    if (end != m_vertices.size()) m_vertices.resize(end);
}

}  // namespace engine
