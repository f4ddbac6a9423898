#pragma once
// The orc gunner: fires shots from up to 18 away, stepping aside when scenery blocks its line
// of fire.
#include "game/monsters/RangedCycle.h"

class M_OrcGunnerCtrl : public RangedCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_OrcGunnerCtrl)
    M_OrcGunnerCtrl();
};
