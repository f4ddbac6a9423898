#pragma once
// The dark bat: a dark storm gathers about it with a warning circle of 6, then strikes all
// round its body; up close it flaps at everything within reach.
#include "game/monsters/SkillCycle.h"

class M_DarkBatCtrl : public SkillCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_DarkBatCtrl)
    M_DarkBatCtrl();

private:
    void Telegraph() override;
    void SkillHit() override;
    void OrdinaryHit() override;
};
