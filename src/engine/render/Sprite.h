#pragma once
// Sprites: a rectangle of a texture, with nine-slice borders and a pixels-per-unit scale.
// Sprites by resource path ("Image/Lock" -> assets/Image/Lock.png) load lazily and are
// cached; a missing or refused path is null and one log line, never a crash.
//
// An optional side file assets/<path>.sprite.json gives borders and scale:
//   {"border": [left, bottom, right, top], "pixelsPerUnit": 100}
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// Nine-slice borders in texture pixels, measured inwards from each edge of the sprite.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class Sprite {
public:
    // By resource path, cached (the miss too). Checked with Resources::IsSafePath.
    static std::shared_ptr<Sprite> Load(std::string_view path);
    // A sprite of a whole PNG file at an absolute path (mod pictures); not cached.
    static std::shared_ptr<Sprite> LoadFile(const std::string& path);
    // A sprite of a texture; `rect` in texture pixels with origin top-left (a zero-size rect
    // means the whole texture). Null for a null texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          SpriteBorder border = {}, float pixelsPerUnit = 100);
    // Drops the path cache (sprites in use stay alive).
    static void ClearCache();

    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    const std::string& name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    Rect rect() const { return m_rect; }  // texture pixels, origin top-left
    Vector2 size() const { return {m_rect.width, m_rect.height}; }
    SpriteBorder border() const { return m_border; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    // The rect in normalised texture coordinates (0..1, origin top-left).
    Rect uv() const;
    // Alpha in [0, 1] at a point of the sprite given in [0, 1]^2 (origin top-left).
    float AlphaAt(Vector2 normalized) const;

private:
    std::shared_ptr<Texture> m_texture;
    std::string m_name;
    Rect m_rect;
    SpriteBorder m_border;
    float m_pixelsPerUnit = 100;
};

}  // namespace engine
