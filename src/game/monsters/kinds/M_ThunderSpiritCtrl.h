#pragma once
// The thunder spirit: a long lightning cleave within reach, and at every skill, wherever
// its target stands, a ring of thunder bombs around itself.
#include "game/monsters/kinds/RingKindCtrl.h"

class M_ThunderSpiritCtrl : public RingKindCtrl {
public:
    ZARN_BEHAVIOUR(M_ThunderSpiritCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    void PrepareSkill();

protected:
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack(int index);
    bool JudgeAttackLine(PlayerUnit* playerUnit) const;
};
