#pragma once
// The pig knight: an earth cleave of 15 on cool-downs of its own; a lance thrust up close. It
// minds only what comes within 7 until it is hit, and stays roused after.
#include "game/monsters/SkillCycle.h"

class M_PigKnightCtrl : public SkillCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_PigKnightCtrl)
    M_PigKnightCtrl();

private:
    void InitSpecial() override;
    float DrawSkillCD() const override;
    void SkillHit() override;
    void OrdinaryHit() override;
};
