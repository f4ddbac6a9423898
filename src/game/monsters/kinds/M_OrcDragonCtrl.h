#pragma once
// The orc dragon: only breathes, a short spray or one time in four a long one, 6 along the
// line of its head, at anything whose centre is within 5.
#include "game/monsters/BreathCycle.h"

class M_OrcDragonCtrl : public BreathCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_OrcDragonCtrl)
    M_OrcDragonCtrl();

private:
    int ChooseAttack(float d) override;
    float SprayTime(int type) const override;
};
