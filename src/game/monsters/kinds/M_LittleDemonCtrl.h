#pragma once
// The little demon: walks up to 4 and throws fire balls of 3.5.
#include "game/monsters/RangedCycle.h"

class M_LittleDemonCtrl : public RangedCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_LittleDemonCtrl)
    M_LittleDemonCtrl();
};
