#pragma once
// A floating HP bar on the HUD canvas, pooled by size. Only what monsters use is here; the
// hero's and the summons' bars come with the hero controller.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/resources/Templates.h"

class HUD_Blood : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(HUD_Blood)
    // The fill: its fill amount is the HP share (0..1), its colour the tint monsters give.
    engine::Image* m_slider = nullptr;
    engine::Image* m_image = nullptr;
    engine::Text* m_textLevel = nullptr;
    engine::RectTransform* m_transform = nullptr;
    bool m_isSmall = false;

    // A bar of the size from its pool (a new one on the HUD canvas when the pool is empty),
    // at the screen origin; the level part is shown only for a level text.
    static HUD_Blood* GetOne(bool isSmall, const std::string& strLevel);
    // Deactivates the bar and returns it to its pool; an inactive bar is left alone.
    void Recycle();
    // Places the bar at a screen point (pixels from the bottom left).
    void SetScreenPosition(engine::Vector3 screen);

private:
    static std::vector<engine::Weak<HUD_Blood>> m_pool[2];
};
