#pragma once
// A fixed object the hero can use (bed, storage box, fishing spot, farm plot, purchase).
// Only the crop calls of the player model are here; interactables and crop models come
// with the places subsystem, and until then there are no crop models to show or remove.
#include "engine/core/Behaviour.h"

class InteractCtrl : public engine::Behaviour {
public:
    void RefreshCropsModel() {}
    void ClearCropsModel() {}

    const char* ClassName() const override { return "InteractCtrl"; }
};
