#pragma once
// The orc mage: from up to 10 away; beyond 4 a long shot of 10 that hits harder, nearer a
// ball of 4.
#include "game/monsters/RangedCycle.h"

class M_OrcMageCtrl : public RangedCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_OrcMageCtrl)
    M_OrcMageCtrl();

private:
    int ChooseAttack(float d) override;
    void Shoot(int type) override;
};
