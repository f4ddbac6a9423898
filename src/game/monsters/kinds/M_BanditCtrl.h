#pragma once
// The bandit: walks to its target, turns to face it and swings a sword in one of two ways (a
// thrust along a line, a sweep over a fan), then stands for its recovery.
#include "game/monsters/MeleeCycle.h"

class M_BanditCtrl : public MeleeCycle {
public:
    ZARN_BEHAVIOUR(M_BanditCtrl)
    const MeleeRecord& Form() const override;
};
