#pragma once
// The little mage: walks up to 4 and throws balls of its element, 3.5 long.
#include "game/monsters/RangedCycle.h"

class M_LittleMageCtrl : public RangedCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_LittleMageCtrl)
    M_LittleMageCtrl();
};
