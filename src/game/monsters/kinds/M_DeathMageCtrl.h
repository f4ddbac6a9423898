#pragma once
// The death mage: shoots an aimed bolt and, when its skill is due, draws one of two: a
// shadow pillar five paces ahead or a spinning shadow aura around itself, each announced
// by its own red circle on the ground.
#include "game/monsters/kinds/UniqueKindCtrl.h"

class M_DeathMageCtrl : public UniqueKindCtrl {
public:
    ZARN_BEHAVIOUR(M_DeathMageCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    // The telegraph of the drawn skill (0 pillar, any other value the aura), on every copy.
    void PrepareSkill(int skillType);
    int skillType() const { return m_skillType; }

protected:
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack(bool isRange);
    bool JudgeAttack(PlayerUnit* playerUnit, engine::Vector3 cenPos, float sqrtDis) const;
    int m_skillType = 0;
};
