#pragma once
// The chaos mage: shoots magic bullets and, when its skill is due, casts a long cleave of
// water or fire; below 35 % of its HP it becomes enraged (a harder skin).
#include "game/monsters/kinds/EnragedKindCtrl.h"

class M_ChaosMageCtrl : public EnragedKindCtrl {
public:
    ZARN_BEHAVIOUR(M_ChaosMageCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    // The telegraph, on every copy.
    void PrepareSkill();
    float GetDefenceVal(bool weaponRot) override { return PhaseDefence(weaponRot, 20); }

protected:
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack(bool isRange);
    void StartSkill();
    bool JudgeAttack(PlayerUnit* playerUnit) const;
};
