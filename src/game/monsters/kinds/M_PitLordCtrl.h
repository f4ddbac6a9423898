#pragma once
// The pit lord: a spinning ring of shadow of 10 about itself once its warning circle has
// shown; a shadow beam of 8 from up to 6 away.
#include "game/monsters/SkillCycle.h"

class M_PitLordCtrl : public SkillCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_PitLordCtrl)
    M_PitLordCtrl();

private:
    void SkillHit() override;
    void OrdinaryHit() override;
};
