#pragma once
// The stone giant: an earth cleave of 15; up close a punch, or one time in three a stomp
// that hits twice as hard.
#include "game/monsters/SkillCycle.h"

class M_StoneGiantCtrl : public SkillCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_StoneGiantCtrl)
    M_StoneGiantCtrl();

private:
    int ChooseOrdinary() override;
    void SkillHit() override;
    void OrdinaryHit() override;
};
