#pragma once
// The fire bat: bites twice over, or breathes a spray of fire from its jaw.
#include "game/monsters/BreathCycle.h"

class M_FireBatCtrl : public BreathCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_FireBatCtrl)
    M_FireBatCtrl();

private:
    int ChooseAttack(float d) override;
};
