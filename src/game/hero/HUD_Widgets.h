#pragma once
// The small pooled widgets over units on the HUD canvas: chest name labels and the HP and
// lifetime bars of summons (HP bars are in HUD_Blood.h), and their placement on screen.
// Their owners fill and place them; a widget is made once and re-used.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Widgets.h"
#include "game/hero/HUD_Blood.h"

namespace engine {
class RectTransform;
class Camera;
}  // namespace engine

namespace HUDPlace {
// Puts a widget on its canvas at the screen point of a world position seen by the game
// camera; behind the camera it goes off-screen.
void AtWorld(engine::RectTransform* widget, engine::Vector3 world);
// At a screen point (pixels, origin lower left).
void AtScreen(engine::RectTransform* widget, engine::Vector3 screen);
}  // namespace HUDPlace

// A bar of the HUD: a dark back and a fill of `fill` that a slider moves (not draggable).
engine::Slider* HUDBar(const char* name, engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size,
                       engine::Color fill, engine::Image** fillImage);
// Whether a bar's fill must follow a new share: a share that regenerates a little every frame
// moves it only once the change would show (a step of the finest bar's pixel), and full and
// empty always show.
inline bool HUDBarMoved(float shown, float share) {
    return shown != share && (std::fabs(shown - share) >= 1.0f / 512 || share <= 0 || share >= 1);
}


class HUD_Chest : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(HUD_Chest)
    engine::Text* m_textName = nullptr;
    engine::RectTransform* m_transform = nullptr;
    static std::vector<HUD_Chest*> m_listHUD;

    static HUD_Chest* GetOne();
    void Recycle();
    void OnDestroy() override;
};

class HUD_Summon : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(HUD_Summon)
    engine::Slider* m_slider = nullptr;
    engine::Image* m_image = nullptr;
    engine::Slider* m_sliderTime = nullptr;
    engine::RectTransform* m_transform = nullptr;
    static std::vector<HUD_Summon*> m_listHUD;

    static HUD_Summon* GetOne(bool showTime);
    void Recycle();
    void OnDestroy() override;
};
