/*
 * Keeps one table of 32 layer names, shared by lookups in both directions, renaming and mask
 * building. SetName refuses the slots below kFixed, even 3, 6 and 7, which hold no name.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kFixed = 10;  // layers 0..9 have fixed names
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Ground";
        n[9] = "MiniMap";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this an empty name would match layer 3.
    if (name.empty()) return -1;
    auto& n = Names();
    // The lowest slot wins when two layers share a name.
    for (int i = 0; i < kCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[layer];
}

bool Layers::SetName(int layer, std::string name) {
    if (layer < kFixed || layer >= kCount) {
        LogError("layer " + std::to_string(layer) + " cannot be renamed");
        return false;
    }
    Names()[layer] = std::move(name);
    return true;
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        // "Ground" and "Water" are layers 8 and 4 and give 256 + 16 = 272.
        int l = NameToLayer(n);
        if (l < 0) LogWarning("unknown layer \"" + std::string(n) + "\"");
        else mask |= 1 << l;
    }
    return mask;
}

}  // namespace engine
