#pragma once
// The ox demon king: a short line blow and, when its skill is due, one of two drawn at the
// cast: a wide fire slash announced by a red fan, or a spray breath with no ground mark.
#include "game/monsters/kinds/UniqueKindCtrl.h"

class M_OxDemonKingCtrl : public UniqueKindCtrl {
public:
    ZARN_BEHAVIOUR(M_OxDemonKingCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    void GenEffect();
    // The telegraph, and the fire slash's red fan, on every copy.
    void PrepareSkill();
    void PrepareSkill2();

protected:
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack(int type);
    bool JudgeAttackFan(PlayerUnit* playerUnit) const;
    bool JudgeAttackLine(PlayerUnit* playerUnit) const;
};
