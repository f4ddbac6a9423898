#pragma once
// The blue phoenix: breathes a line of blue fire and, the first time a blow would kill
// it, rises again at full HP.
#include "game/monsters/kinds/UniqueKindCtrl.h"

class M_BluePhoenixCtrl : public UniqueKindCtrl {
public:
    ZARN_BEHAVIOUR(M_BluePhoenixCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    // The rebirth's effect at its feet, on every copy.
    void PrepareSkill();
    bool hasReborn() const { return m_hasReborn; }

protected:
    void InitSpecial() override { m_hasReborn = false; }
    bool ExecuteReborn() override;
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack();
    bool JudgeAttack(PlayerUnit* playerUnit) const;
    bool m_hasReborn = false;
};
