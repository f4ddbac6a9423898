#pragma once
// The behaviour on the pet dragon. Only what the player model calls is here; the pet
// itself comes with the pets subsystem.
#include "engine/core/Behaviour.h"

class PetCtrl : public engine::Behaviour {
public:
    // Deactivates the pet's object.
    void Recycle() { object()->SetActive(false); }
    // Moves the pet (doors and teleports take it along with the hero).
    void SetPosition(engine::Vector3 pos) { transform().SetPosition(pos); }

    const char* ClassName() const override { return "PetCtrl"; }
};
