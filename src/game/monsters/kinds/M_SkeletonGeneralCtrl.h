#pragma once
// The skeleton general: sweeps its blade in a wide fan and, when its skill is due, sends a
// long shadow cleave ahead; below half its HP it becomes enraged (harder and stronger).
#include "game/monsters/kinds/EnragedKindCtrl.h"

class M_SkeletonGeneralCtrl : public EnragedKindCtrl {
public:
    ZARN_BEHAVIOUR(M_SkeletonGeneralCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    void PrepareSkill();
    float GetDefenceVal(bool weaponRot) override { return PhaseDefence(weaponRot, 35); }

protected:
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack(bool isRange);
    void StartSkill();
    bool JudgeAttack1(PlayerUnit* playerUnit) const;
    bool JudgeAttack2(PlayerUnit* playerUnit) const;
};
