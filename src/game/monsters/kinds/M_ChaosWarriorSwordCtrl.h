#pragma once
// The chaos swordsman: a thrust, a sweep or a whirl around itself, drawn at each swing;
// below 35 % of its HP it becomes enraged (harder and stronger).
#include "game/monsters/kinds/EnragedKindCtrl.h"

class M_ChaosWarriorSwordCtrl : public EnragedKindCtrl {
public:
    ZARN_BEHAVIOUR(M_ChaosWarriorSwordCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    float GetDefenceVal(bool weaponRot) override { return PhaseDefence(weaponRot, 20); }

private:
    void UpdateBehaviour();
    void StartAttack();
    void StartSkill();
    bool JudgeAttackLine(PlayerUnit* playerUnit) const;
    bool JudgeAttackFan(PlayerUnit* playerUnit) const;
    bool JudgeAttackCircle(PlayerUnit* playerUnit) const;
};
