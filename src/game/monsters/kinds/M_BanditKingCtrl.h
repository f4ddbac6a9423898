#pragma once
// The bandit king: once its warning fan has shown, a wide fiery slash of 7 before it; a sweep
// of its greatsword up close. It keeps a raised aggro distance for life.
#include "game/monsters/SkillCycle.h"

class M_BanditKingCtrl : public SkillCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_BanditKingCtrl)
    M_BanditKingCtrl();

private:
    void InitSpecial() override;
    void SkillHit() override;
    void OrdinaryHit() override;
};
