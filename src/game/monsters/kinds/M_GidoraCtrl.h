#pragma once
// The gidora: a lingering blaze of 5 about itself, without a shake of the ground; a bite up
// close.
#include "game/monsters/SkillCycle.h"

class M_GidoraCtrl : public SkillCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_GidoraCtrl)
    M_GidoraCtrl();

private:
    bool ShakesOnSkill() const override { return false; }
    void SkillHit() override;
    void OrdinaryHit() override;
};
