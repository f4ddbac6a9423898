#pragma once
// What the art tools paint with: a picture of RGBA floats saved as PNG, colour mixing and
// painting over, repeatable noise, and shapes given by signed distances (negative inside,
// in pixels).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct RGBA {
    float r = 0, g = 0, b = 0, a = 0;
};

inline RGBA Mix(RGBA a, RGBA b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Paints `top` over `base` with the top's alpha.
inline RGBA Over(RGBA base, RGBA top) {
    float a = top.a + base.a * (1 - top.a);
    if (a <= 0) return {};
    auto ch = [&](float t, float b) { return (t * top.a + b * base.a * (1 - top.a)) / a; };
    return {ch(top.r, base.r), ch(top.g, base.g), ch(top.b, base.b), a};
}

class Picture {
public:
    Picture(int w, int h) : m_w(w), m_h(h), m_px((size_t)w * h) {}
    int w() const { return m_w; }
    int h() const { return m_h; }
    RGBA& at(int x, int y) { return m_px[(size_t)y * m_w + x]; }
    bool Save(const std::string& path) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_w, m_h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return false;
        for (int y = 0; y < m_h; ++y) {
            auto* row = static_cast<uint8_t*>(s->pixels) + (size_t)y * s->pitch;
            for (int x = 0; x < m_w; ++x) {
                const RGBA& p = m_px[(size_t)y * m_w + x];
                auto b = [](float v) { return (uint8_t)std::lround(std::clamp(v, 0.0f, 1.0f) * 255); };
                row[x * 4 + 0] = b(p.r);
                row[x * 4 + 1] = b(p.g);
                row[x * 4 + 2] = b(p.b);
                row[x * 4 + 3] = b(p.a);
            }
        }
        bool ok = IMG_SavePNG(s, path.c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }

private:
    int m_w, m_h;
    std::vector<RGBA> m_px;
};

// A repeatable hash in [0, 1).
inline float Hash(int x, int y, int seed) {
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + (uint32_t)seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / float(0x1000000);
}

// Smooth value noise, roughly in [0, 1].
inline float Noise(float x, int seed) {
    int i = (int)std::floor(x);
    float f = x - i;
    float u = f * f * (3 - 2 * f);
    return Hash(i, 0, seed) * (1 - u) + Hash(i + 1, 0, seed) * u;
}

struct Seg {
    float x0, y0, x1, y1;
};

inline float SegDistance(float px, float py, const Seg& s) {
    float vx = s.x1 - s.x0, vy = s.y1 - s.y0;
    float wx = px - s.x0, wy = py - s.y0;
    float len2 = vx * vx + vy * vy;
    float t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0f, 1.0f) : 0;
    return std::hypot(px - (s.x0 + t * vx), py - (s.y0 + t * vy));
}

// Fills the inside of a shape given by a signed distance (negative inside, in pixels),
// with a one-pixel soft edge and a darker outline.
template <typename F>
void Fill(Picture& p, RGBA color, F&& dist) {
    const RGBA outline{color.r * 0.35f, color.g * 0.35f, color.b * 0.35f, 1};
    for (int y = 0; y < p.h(); ++y)
        for (int x = 0; x < p.w(); ++x) {
            float d = dist(x + 0.5f, y + 0.5f);
            if (d > 4) continue;
            float edge = std::clamp(1 - (d + 0.5f), 0.0f, 1.0f);   // inside
            float rim = std::clamp(1 - (std::fabs(d + 1.5f) - 1.5f), 0.0f, 1.0f);  // last 3 px
            RGBA c = color;
            c = Mix(c, outline, rim * 0.8f);
            c.a = std::max(edge, rim * std::clamp(1 - d, 0.0f, 1.0f));
            p.at(x, y) = Over(p.at(x, y), c);
        }
}

inline float Box(float x, float y, float cx, float cy, float hw, float hh) {
    float dx = std::fabs(x - cx) - hw, dy = std::fabs(y - cy) - hh;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}
inline float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

}  // namespace art
