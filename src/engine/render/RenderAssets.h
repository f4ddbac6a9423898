#pragma once
// Textures the 3D drawing shares: pictures by resource path, the soft shapes effects and
// decals use, and render textures by name (a camera's template names its target, and the
// UI image that shows it finds it by the same name).
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

enum class EffectShape {
    Soft,    // a round spot fading to its edge (particles, glows, shadows)
    Circle,  // a filled disc with a soft rim (range decals)
    Ring,    // a ring (selection and warning circles)
    Square,  // a filled square with a soft rim
    Spark,   // a four-pointed star
};

class RenderAssets {
public:
    // A picture by resource path ("Image/Decal/Fire" -> assets/Image/Decal/Fire.png);
    // null (and one log line) when missing or refused.
    static std::shared_ptr<Texture> LoadTexture(std::string_view path);
    // The shared texture of a shape (made once, 64x64, white with alpha).
    static const std::shared_ptr<Texture>& Shape(EffectShape shape);
    // "soft", "circle", "ring", "square", "spark"; false for another name.
    static bool ShapeByName(std::string_view name, EffectShape& out);

    // A render texture by name: the existing one, or a new one of the size (a request of
    // another size resizes it). Null for a bad name or size.
    static std::shared_ptr<RenderTexture> GetRenderTexture(const std::string& name, int width, int height);
    // The existing one or null.
    static std::shared_ptr<RenderTexture> FindRenderTexture(const std::string& name);
};

}  // namespace engine
