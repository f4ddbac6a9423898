#pragma once
// The chaos spearman: drives its spear into the ground and a lightning nova bursts at the
// spear's point; below 35 % of its HP it becomes enraged (harder and stronger).
#include "game/monsters/kinds/EnragedKindCtrl.h"

class M_ChaosWarriorSpearCtrl : public EnragedKindCtrl {
public:
    ZARN_BEHAVIOUR(M_ChaosWarriorSpearCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    float GetDefenceVal(bool weaponRot) override { return PhaseDefence(weaponRot, 20); }

protected:
    void FindPoints() override;

private:
    void UpdateBehaviour();
    void StartAttack();
    void StartSkill();
    engine::Transform* m_transformBase = nullptr;  // where the nova strikes
};
