#pragma once
// The dark mage: one or three bolts at a time and, when its skill is due, a shadow pillar
// five paces ahead, or, at most once in 25 s, a ring of shadow bombs around itself.
#include "game/monsters/kinds/RingKindCtrl.h"

class M_DarkMageCtrl : public RingKindCtrl {
public:
    ZARN_BEHAVIOUR(M_DarkMageCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    void PrepareSkill();
    // The shadow pillar's red circle, on every copy (shown by the running copy only).
    void PrepareSkill2();
    float skillCircleCD() const { return m_skillCircleCD; }

protected:
    void InitSpecial() override { m_skillCircleCD = 25; }
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack(int index);
    bool JudgeAttack(PlayerUnit* playerUnit, engine::Vector3 cenPos) const;
    float m_skillCircleCD = 20;  // seconds until the ring may be chosen again
};
