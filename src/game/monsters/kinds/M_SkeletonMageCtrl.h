#pragma once
// The skeleton mage: from up to 6 away; beyond 4 always a long ball of 7, nearer a long or a
// short one at even odds.
#include "game/monsters/RangedCycle.h"

class M_SkeletonMageCtrl : public RangedCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_SkeletonMageCtrl)
    M_SkeletonMageCtrl();

private:
    int ChooseAttack(float d) override;
    void Shoot(int type) override;
};
