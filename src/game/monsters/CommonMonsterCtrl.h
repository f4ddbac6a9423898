#pragma once
// The behaviour on a monster. Only the recycling that leaving a place calls is here;
// monsters come with the monsters subsystem.
#include <memory>

#include "engine/core/Behaviour.h"

class Monster;

class CommonMonsterCtrl : public engine::Behaviour {
public:
    std::shared_ptr<Monster> m_monster;  // the definition
    // What the hero's aim reads (set by the monsters subsystem and the monster templates).
    bool m_isDying = false;                          // death started
    float m_radius = 0.5f;                           // body radius
    float m_radiusCore = 0.5f;                       // the core archers aim at
    engine::Transform* m_transformCircle = nullptr;  // hit circle; the body itself when unset

    // Deactivates the monster (its HP bar and decals come with the monsters subsystem).
    void Recycle() { object()->SetActive(false); }

    const char* ClassName() const override { return "CommonMonsterCtrl"; }
};
