#pragma once
// The behaviour on the hero's body. This holds what the player model calls; movement,
// attacks, skills, death and the body's pool come with the hero controller.
#include "engine/core/Behaviour.h"
#include "game/core/Enums.h"

class PlayerCtrl : public engine::Behaviour {
public:
    static bool m_isAutoAim;  // auto-aim mode

    PlayerCareer m_career = PlayerCareer::Warrior;

    // Called once when the hero's HP reaches 0. The revive stone, the dying countdown and
    // the goddess screen come with the hero controller; until then nothing happens here.
    virtual void StartDeath() {}
    // Deactivates the hero and parks it at (0, -600, 0).
    void Recycle();

    const char* ClassName() const override { return "PlayerCtrl"; }
};
