#pragma once
// The nightmare: bites, or breathes a spray of fire from its jaw.
#include "game/monsters/BreathCycle.h"

class M_NightmareCtrl : public BreathCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_NightmareCtrl)
    M_NightmareCtrl();
};
