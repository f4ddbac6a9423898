/*
 * Supplies the textures that drawing code shares: pictures loaded through sprites, small shapes
 * computed on the CPU, and render textures kept in a map by name. LoadTexture and GetRenderTexture
 * first ask Resources whether the path or name is acceptable, and log a refusal and return null.
 * The shapes are all built at the first request for one of them and then stay in a function
 * static. The map holds a reference to each named target, so a target outlives the callers that
 * asked for it.
 */
#include "engine/render/RenderAssets.h"

#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

namespace engine {

std::shared_ptr<Texture> RenderAssets::LoadTexture(std::string_view path) {
    if (!Resources::IsSafePath(path)) {
        LogError("texture \"" + std::string(path) + "\" refused: not a safe resource path");
        return nullptr;
    }
    auto s = Sprite::Load(path);
    return s ? s->texture() : nullptr;
}

namespace {
std::shared_ptr<Texture> MakeShape(EffectShape shape) {
    const int n = 64;
    // The fill leaves every pixel opaque white, so the loop has only the alpha byte to write.
    std::vector<uint8_t> px((size_t)n * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres map into -1..1, which keeps the shape symmetric: x = 0 gives u =
            // -0.984 and x = 63 gives 0.984.
            float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
            float r = std::sqrt(u * u + v * v), a = 0;
            switch (shape) {
                case EffectShape::Soft: a = std::pow(std::clamp(1 - r, 0.0f, 1.0f), 1.6f); break;
                // The first factor is full up to r = 0.917 and fades over the last twelfth; the
                // second dims the middle to 0.55.
                case EffectShape::Circle: a = std::clamp((1 - r) * 12, 0.0f, 1.0f) * (0.55f + 0.45f * r * r); break;
                // Alpha peaks at r = 0.86 and reaches zero 1/9 to either side, so the band runs
                // from about 0.75 to 0.97.
                case EffectShape::Ring: a = std::clamp(1 - std::fabs(r - 0.86f) * 9, 0.0f, 1.0f); break;
                case EffectShape::Square: {
                    float m = std::max(std::fabs(u), std::fabs(v));
                    a = std::clamp((1 - m) * 12, 0.0f, 1.0f) * (0.55f + 0.45f * m * m);
                    break;
                }
                case EffectShape::Spark: {
                    // On an axis the minimum is 0 and the arm reaches r = 1; on the diagonal u = v
                    // = 0.2 already gives 0.8 + 0.28, past the end.
                    float star = std::min(std::fabs(u), std::fabs(v)) * 4 + r;
                    // The second term adds a round core of radius 0.4. At the centre the sum nears
                    // 2, hence the cap before the conversion to a byte.
                    a = std::pow(std::clamp(1 - star, 0.0f, 1.0f), 1.5f) + std::pow(std::clamp(1 - r * 2.5f, 0.0f, 1.0f), 2.0f);
                    a = std::min(a, 1.0f);
                    break;
                }
            }
            px[((size_t)y * n + x) * 4 + 3] = (uint8_t)std::lround(a * 255);
        }
    return Texture::Create(n, n, TextureFormat::RGBA8, px.data(), "effect shape");
}

std::map<std::string, std::shared_ptr<RenderTexture>>& Targets() {
    // Allocated and never freed, so static destruction at exit does not release the render
    // textures.
    static auto& m = *new std::map<std::string, std::shared_ptr<RenderTexture>>;
    return m;
}
}  // namespace

const std::shared_ptr<Texture>& RenderAssets::Shape(EffectShape shape) {
    // Indexed by the enum's value, so the entries must stay in the order of EffectShape.
    static const std::shared_ptr<Texture> kShapes[] = {MakeShape(EffectShape::Soft), MakeShape(EffectShape::Circle),
                                                       MakeShape(EffectShape::Ring), MakeShape(EffectShape::Square),
                                                       MakeShape(EffectShape::Spark)};
    return kShapes[(int)shape];
}

bool RenderAssets::ShapeByName(std::string_view name, EffectShape& out) {
    static const std::pair<const char*, EffectShape> kNames[] = {{"soft", EffectShape::Soft},
                                                                 {"circle", EffectShape::Circle},
                                                                 {"ring", EffectShape::Ring},
                                                                 {"square", EffectShape::Square},
                                                                 {"spark", EffectShape::Spark}};
    for (auto& [n, s] : kNames)
        if (name == n) return out = s, true;
    return false;
}

std::shared_ptr<RenderTexture> RenderAssets::GetRenderTexture(const std::string& name, int w, int h) {
    if (!Resources::IsSafeName(name)) {
        LogError("render texture name \"" + name + "\" refused");
        return nullptr;
    }
    auto& m = Targets();
    auto it = m.find(name);
    if (it != m.end()) {
        // The shared object itself is resized, so other holders see the new size. A width or
        // height of zero or less leaves an existing target as it is.
        if (w > 0 && h > 0 && (it->second->width() != w || it->second->height() != h)) it->second->Resize(w, h);
        return it->second;
    }
    auto rt = RenderTexture::Create(w, h, name);
    // A failed creation is not stored, so the next request for the name tries again.
    if (rt) m[name] = rt;
    return rt;
}

std::shared_ptr<RenderTexture> RenderAssets::FindRenderTexture(const std::string& name) {
    auto& m = Targets();
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

}  // namespace engine
