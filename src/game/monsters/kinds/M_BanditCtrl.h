#pragma once
// The bandit: walks to its target, turns to face it and swings a sword in one of two ways (a
// thrust along a line, a sweep over a fan), then stands for its recovery.
#include "game/monsters/CommonMonsterCtrl.h"

class M_BanditCtrl : public CommonMonsterCtrl {
public:
    ZARN_BEHAVIOUR(M_BanditCtrl)

    void Update() override;
    // Raised by the attack animations at the hit moment and at the end.
    void ExecuteAttack();
    void EndAttack();

private:
    void UpdateBehaviour();
    void StartAttack();
    void JudgeAttack1(PlayerUnit* playerUnit);
    void JudgeAttack2(PlayerUnit* playerUnit);
    void ApplyHit(PlayerUnit* playerUnit, float factor);
};
