#pragma once
// The bandit archer: shoots arrows from up to 18 away, stepping aside when scenery blocks its
// line of fire.
#include "game/monsters/RangedCycle.h"

class M_BanditArcherCtrl : public RangedCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_BanditArcherCtrl)
    M_BanditArcherCtrl();
};
