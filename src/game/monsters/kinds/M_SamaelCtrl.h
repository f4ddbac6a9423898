#pragma once
// Samael: a line of yellow flame ahead and, when its skill is due, a forward spread of
// five fire bombs.
#include "game/monsters/kinds/UniqueKindCtrl.h"

class M_SamaelCtrl : public UniqueKindCtrl {
public:
    ZARN_BEHAVIOUR(M_SamaelCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    void GenEffect();
    void PrepareSkill();

protected:
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack(int index);
    bool JudgeAttack(PlayerUnit* playerUnit) const;
};
