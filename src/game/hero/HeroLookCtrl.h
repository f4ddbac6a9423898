#pragma once
// The hero body's look each frame: the weapon shows while its marker object is active (place
// loading sheathes it in cities) and the blade trails ride on the weapon tips.
#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"

namespace engine {
class Figure;
class Trail;
}  // namespace engine

class HeroLookCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(HeroLookCtrl)
    engine::Figure* m_figure = nullptr;
    engine::Object* m_weapon = nullptr;
    engine::Object* m_weapon2 = nullptr;
    engine::Trail* m_trail = nullptr;
    engine::Trail* m_trail2 = nullptr;

    void LateUpdate() override;
};
