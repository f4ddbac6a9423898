#pragma once
// The death angel: three bolts in a spread and, when its skill is due, a spiral of thunder
// bombs, each launched 30 degrees further to its right than the last.
#include "game/monsters/kinds/UniqueKindCtrl.h"

class M_DeathAngelCtrl : public UniqueKindCtrl {
public:
    ZARN_BEHAVIOUR(M_DeathAngelCtrl)
    void Update() override;
    void ExecuteAttack();
    void ExecuteSkill();
    void EndAttack();
    void PrepareSkill();
    engine::Transform* launch() const { return m_transformForward; }

protected:
    void FindPoints() override;
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack(bool isSkill);
    engine::Transform* m_transformForward = nullptr;  // where the spiral's bombs leave, and which way
};
