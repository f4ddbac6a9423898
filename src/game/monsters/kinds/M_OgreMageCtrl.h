#pragma once
// The ogre mage: throws balls of 4 from up to 5 away.
#include "game/monsters/RangedCycle.h"

class M_OgreMageCtrl : public RangedCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_OgreMageCtrl)
    M_OgreMageCtrl();
};
