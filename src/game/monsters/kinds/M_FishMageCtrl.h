#pragma once
// The fish mage: walks up to 4 and throws water balls of 3.5.
#include "game/monsters/RangedCycle.h"

class M_FishMageCtrl : public RangedCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_FishMageCtrl)
    M_FishMageCtrl();
};
