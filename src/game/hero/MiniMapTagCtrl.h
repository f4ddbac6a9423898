#pragma once
// The marker a monster shows on the minimap: a child of the monster, tinted by kind.
// The minimap's drawing of markers comes with the HUD.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/resources/Templates.h"

class Monster;

class MiniMapTagCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(MiniMapTagCtrl)
    engine::Color m_color = engine::Color::White();

    // A new marker under `parent` at its origin: red for a demon, pink otherwise, 15 times
    // larger for a boss.
    static MiniMapTagCtrl* GenOne(const Monster& monster, engine::Transform* parent);
};
