#pragma once
// The black dragon: a pillar of shadow of 10 on the ground 5 ahead, shown first by a warning
// circle; a bite up close.
#include "game/monsters/SkillCycle.h"

class M_BlackDragonCtrl : public SkillCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_BlackDragonCtrl)
    M_BlackDragonCtrl();

private:
    void SkillHit() override;
    void OrdinaryHit() override;
};
