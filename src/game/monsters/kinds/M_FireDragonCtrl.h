#pragma once
// The fire dragon: three fiery cleaves of 15 fanned out before it after a burning telegraph;
// a bite up close.
#include "game/monsters/SkillCycle.h"

class M_FireDragonCtrl : public SkillCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_FireDragonCtrl)
    M_FireDragonCtrl();

private:
    void SkillHit() override;
    void OrdinaryHit() override;
};
