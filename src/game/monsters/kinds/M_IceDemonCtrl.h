#pragma once
// The ice demon: three water cleaves of 15 fanned out before it; two blows up close.
#include "game/monsters/SkillCycle.h"

class M_IceDemonCtrl : public SkillCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_IceDemonCtrl)
    M_IceDemonCtrl();

private:
    int ChooseOrdinary() override;
    void SkillHit() override;
    void OrdinaryHit() override;
};
