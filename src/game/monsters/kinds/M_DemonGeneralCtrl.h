#pragma once
// The demon general: a diagonal axe sweep and, when its skill is due, a triple earth cleave
// or, at most once in 25 s, a ring of earth bombs around itself.
#include "game/monsters/kinds/RingKindCtrl.h"

class M_DemonGeneralCtrl : public RingKindCtrl {
public:
    ZARN_BEHAVIOUR(M_DemonGeneralCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    void PrepareSkill();
    float skillCircleCD() const { return m_skillCircleCD; }

protected:
    void InitSpecial() override { m_skillCircleCD = 25; }
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack(int index);
    bool JudgeAttackFan(PlayerUnit* playerUnit) const;
    bool JudgeAttackLine(PlayerUnit* playerUnit, engine::Vector3 forward) const;
    float m_skillCircleCD = 20;
};
