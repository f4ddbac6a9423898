#pragma once
// The one-eyed mage: throws balls of 5 from up to 5 away, one time in three a fan of three.
#include "game/monsters/RangedCycle.h"

class M_OneEyeMageCtrl : public RangedCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_OneEyeMageCtrl)
    M_OneEyeMageCtrl();

private:
    int ChooseAttack(float d) override;
    void Shoot(int type) override;
};
