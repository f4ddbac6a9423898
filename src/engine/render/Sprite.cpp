/*
 * Cuts sprites out of textures and keeps those loaded by resource path in one shared map. Load
 * looks in that map first, then checks the path, finds the PNG, reads the optional side file and
 * hands the lot to Create. Create forces the rect, borders and scale into range, so uv and AlphaAt
 * can work from the stored values without checking them again. LoadFile uses neither the map nor
 * the side file.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {
std::unordered_map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> cache;
    return cache;
}

// Accepts zero and above, and leaves `out` alone on failure. Zero is a legal border, so
// pixelsPerUnit needs its own test against it.
bool ReadNumber(JsonValue v, float& out) {
    float f;
    if (!v.ReadFloat(f) || f < 0) return false;
    out = f;
    return true;
}

// The optional side file with borders and scale; a bad one is logged and ignored.
void ReadSideFile(std::string_view path, SpriteBorder& border, float& ppu) {
    std::string side = std::string(path) + ".sprite";
    if (!Resources::Exists(side)) return;
    auto text = Resources::LoadText(side);
    std::string error;
    JsonDocument doc = text ? JsonDocument::Parse(*text, &error) : JsonDocument();
    JsonValue root = doc.Root();
    if (!root.IsObject()) {
        LogError("sprite file " + side + ".json is not a JSON object" + (error.empty() ? "" : " (" + error + ")"));
        return;
    }
    if (root.Has("border")) {
        JsonValue b = root.Get("border");
        // Read into a copy first: if the third number is bad, the two already read must not reach
        // the caller's border.
        SpriteBorder sb;
        if (!b.IsArray() || b.Size() != 4 || !ReadNumber(b[0], sb.left) || !ReadNumber(b[1], sb.bottom) ||
            !ReadNumber(b[2], sb.right) || !ReadNumber(b[3], sb.top))
            LogError("sprite file " + side + ".json: \"border\" needs four numbers [left, bottom, right, top]");
        else
            border = sb;
    }
    if (root.Has("pixelsPerUnit")) {
        float f = 0;
        if (!ReadNumber(root.Get("pixelsPerUnit"), f) || f <= 0)
            LogError("sprite file " + side + ".json: \"pixelsPerUnit\" needs a positive number");
        else
            ppu = f;
    }
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
    std::string key(path);
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (!Resources::IsSafePath(path)) {
        LogError("refused sprite path \"" + key + "\"");
    } else if (auto file = Resources::Resolve(path, {".png"})) {
        if (auto tex = Texture::LoadFileWhenNeeded(*file)) {
            SpriteBorder border;
            float ppu = 100;
            ReadSideFile(path, border, ppu);
            sprite = Create(std::move(tex), {}, border, ppu);
            // Create named the sprite after its texture, which carries the resolved file path;
            // here the resource path replaces it.
            sprite->m_name = key;
        }
    } else {
        LogError("missing sprite \"" + key + "\"");
    }
    // A null is stored too, so a file added after a miss is found only once ClearCache has run.
    cache.emplace(std::move(key), sprite);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& path) {
    auto tex = Texture::LoadFile(path);
    if (!tex) return nullptr;
    auto s = Create(std::move(tex));
    s->m_name = path;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, SpriteBorder border, float ppu) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    float tw = (float)texture->width(), th = (float)texture->height();
    // Has to run before the clamps, which would turn a zero-size rect into a single pixel.
    if (rect.width <= 0 || rect.height <= 0) rect = {0, 0, tw, th};
    // Keep the rect inside the texture and the borders inside the rect.
    rect.x = std::clamp(rect.x, 0.0f, tw - 1);
    rect.y = std::clamp(rect.y, 0.0f, th - 1);
    // The origin is already held to the last pixel at most, so at least one pixel remains. In a
    // texture 64 wide, x 60 with width 10 becomes width 4.
    rect.width = std::clamp(rect.width, 1.0f, tw - rect.x);
    rect.height = std::clamp(rect.height, 1.0f, th - rect.y);
    border.left = std::clamp(border.left, 0.0f, rect.width);
    // Left wins over right, as top does over bottom: in a rect 50 wide, borders of 30 and 30
    // become 30 and 20.
    border.right = std::clamp(border.right, 0.0f, rect.width - border.left);
    border.top = std::clamp(border.top, 0.0f, rect.height);
    border.bottom = std::clamp(border.bottom, 0.0f, rect.height - border.top);
    // Read before the move below, which empties `texture`.
    s->m_name = texture->name();
    s->m_texture = std::move(texture);
    s->m_rect = rect;
    s->m_border = border;
    s->m_pixelsPerUnit = ppu > 0 && std::isfinite(ppu) ? ppu : 100;
    return s;
}

void Sprite::ClearCache() { Cache().clear(); }

Rect Sprite::uv() const {
    float tw = (float)m_texture->width(), th = (float)m_texture->height();
    return {m_rect.x / tw, m_rect.y / th, m_rect.width / tw, m_rect.height / th};
}

// Maps 0 to the rect's first pixel and 1 to its last, hence the width - 1. With x 5 and width 10,
// 0.5 gives floor(5 + 4.5 + 0.5) = 10 and 1 gives 14.
float Sprite::AlphaAt(Vector2 p) const {
    int x = (int)std::floor(m_rect.x + std::clamp(p.x, 0.0f, 1.0f) * (m_rect.width - 1) + 0.5f);
    int y = (int)std::floor(m_rect.y + std::clamp(p.y, 0.0f, 1.0f) * (m_rect.height - 1) + 0.5f);
    return m_texture->GetAlpha(x, y);
}

}  // namespace engine
