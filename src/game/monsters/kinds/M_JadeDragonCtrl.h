#pragma once
// The jade dragon: from beyond 2.5 it breathes fire 7 along its facing and rains fire after;
// nearer it mostly bites.
#include "game/monsters/BreathCycle.h"

class M_JadeDragonCtrl : public BreathCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_JadeDragonCtrl)
    M_JadeDragonCtrl();

private:
    int ChooseAttack(float d) override;
    void AfterEnd() override;
};
