#pragma once
// The stone synthesis screen. Only the list of craftable stones exists so far: the
// material table fills it; the screen itself comes with the item screens.
#include <cstddef>
#include <memory>
#include <vector>

class EnhanceMaterial;

class UI_SynthesisStoneUI {
public:
    // Every material with a base material, in table order; it may hold more than the
    // screen's boxes, which show the first kBoxCount.
    static std::vector<std::shared_ptr<EnhanceMaterial>> m_listStone;
    static constexpr size_t kBoxCount = 25;
};
