#pragma once
// Object layers (0..31) by name and layer masks. The first names are fixed; the game may
// name free layers.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kGround = 8;
    static constexpr int kMiniMap = 9;
    static constexpr int kAll = ~0;
    // Every layer but "Ignore Raycast": what ray casts and overlaps see by default.
    static constexpr int kDefaultRaycast = ~(1 << kIgnoreRaycast);

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for a layer without a name or out of range.
    static std::string LayerToName(int layer);
    // Names a free layer; refused (false, a log line) for a fixed one or out of range.
    static bool SetName(int layer, std::string name);
    // The mask of the named layers; unknown names are skipped with a log line.
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int Mask(int layer) { return layer >= 0 && layer < kCount ? (1 << layer) : 0; }
    static constexpr bool InMask(int layer, int mask) { return (Mask(layer) & mask) != 0; }
};

}  // namespace engine
