#pragma once
// HP bars on the HUD canvas for monsters, skill objects and the canyon target, in two
// pooled sizes (normal and small). The owner fills, tints and places its bar.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Widgets.h"

namespace engine {
class RectTransform;
}

class HUD_Blood : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(HUD_Blood)
    engine::Slider* m_slider = nullptr;
    engine::Image* m_image = nullptr;  // the fill
    engine::Object* m_partLevel = nullptr;
    engine::Text* m_textLevel = nullptr;
    engine::RectTransform* m_transform = nullptr;
    int m_index = 0;  // 0 normal, 1 small: the pool it returns to
    static std::array<std::vector<HUD_Blood*>, 2> m_listHUDBlood;

    // A bar from the pool of its kind, or a new one under the HUD canvas. The level badge
    // shows when strLevel is not empty.
    static HUD_Blood* GetOne(bool isSmall, const std::string& strLevel);
    void Recycle();
    // Places the bar at a screen point (pixels from the lower left; behind the camera when
    // z is negative, which puts it off-screen).
    void SetScreenPosition(engine::Vector3 screen);
    void OnDestroy() override;
};
