#pragma once
// The black nightmare: bites, or breathes a dark spray from its jaw.
#include "game/monsters/BreathCycle.h"

class M_BlackNightmareCtrl : public BreathCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_BlackNightmareCtrl)
    M_BlackNightmareCtrl();
};
