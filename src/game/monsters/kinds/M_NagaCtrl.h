#pragma once
// The naga: once its warning fan has shown, a fiery slash of 7 before it; a sweep of 2.8 up
// close.
#include "game/monsters/SkillCycle.h"

class M_NagaCtrl : public SkillCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_NagaCtrl)
    M_NagaCtrl();

private:
    void SkillHit() override;
    void OrdinaryHit() override;
};
