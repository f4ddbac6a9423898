#pragma once
// The stone synthesis screen. Only the list of craftable stones exists so far: the
// material table fills it; the screen itself comes with the item screens.
#include <memory>
#include <vector>

class EnhanceMaterial;

class UI_SynthesisStoneUI {
public:
    // Every material with a base material, in table order.
    static std::vector<std::shared_ptr<EnhanceMaterial>> m_listStone;
};
