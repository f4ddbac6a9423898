#pragma once
// The three-headed dragon: two bites up close, and breaths of 7 of its element, a short or
// a long one; from beyond 2.5 it always breathes.
#include "game/monsters/BreathCycle.h"

class M_RGBDragonCtrl : public BreathCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_RGBDragonCtrl)
    M_RGBDragonCtrl();

private:
    int ChooseAttack(float d) override;
    float TurnAngle(float d) const override;
    const char* SprayName(int type) const override;
    float SprayTime(int type) const override;
};
