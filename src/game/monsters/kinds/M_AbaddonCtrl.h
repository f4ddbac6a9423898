#pragma once
// Abaddon: a claw sweep or, one time in three, an earth nova just ahead and, when its skill
// is due, a star of eight earth bombs flung out on every side.
#include "game/monsters/kinds/UniqueKindCtrl.h"

class M_AbaddonCtrl : public UniqueKindCtrl {
public:
    ZARN_BEHAVIOUR(M_AbaddonCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    void PrepareSkill();

protected:
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack(int index);
    bool JudgeAttackFan(PlayerUnit* playerUnit) const;
    bool JudgeAttackCircle(PlayerUnit* playerUnit, engine::Vector3 pos) const;
};
