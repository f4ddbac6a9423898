#pragma once
// The balrog: a spinning ring of fire of 10 about itself once its warning circle has shown; a
// lash up close.
#include "game/monsters/SkillCycle.h"

class M_BalrogCtrl : public SkillCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_BalrogCtrl)
    M_BalrogCtrl();

private:
    void SkillHit() override;
    void OrdinaryHit() override;
};
