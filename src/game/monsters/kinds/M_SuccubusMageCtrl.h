#pragma once
// The succubus mage: throws balls of 4 from up to 5 away.
#include "game/monsters/RangedCycle.h"

class M_SuccubusMageCtrl : public RangedCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_SuccubusMageCtrl)
    M_SuccubusMageCtrl();
};
