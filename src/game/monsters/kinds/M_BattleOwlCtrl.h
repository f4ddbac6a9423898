#pragma once
// The battle owl: pecks, or breathes a short gust along its facing.
#include "game/monsters/BreathCycle.h"

class M_BattleOwlCtrl : public BreathCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_BattleOwlCtrl)
    M_BattleOwlCtrl();
};
