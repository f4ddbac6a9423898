#pragma once
// The behaviour on a monster. Only the recycling that leaving a place calls is here;
// monsters come with the monsters subsystem.
#include <memory>

#include "engine/core/Behaviour.h"

class Monster;

class CommonMonsterCtrl : public engine::Behaviour {
public:
    std::shared_ptr<Monster> m_monster;  // the definition

    // Deactivates the monster (its HP bar and decals come with the monsters subsystem).
    void Recycle() { object()->SetActive(false); }

    const char* ClassName() const override { return "CommonMonsterCtrl"; }
};
