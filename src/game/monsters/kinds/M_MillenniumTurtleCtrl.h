#pragma once
// The millennium turtle: calls three creatures of the marsh to its side, one at a time
// and without a pause, whenever its cool-down runs out, and otherwise bites in melee.
#include <array>

#include "game/monsters/kinds/UniqueKindCtrl.h"

class M_MillenniumTurtleCtrl : public UniqueKindCtrl {
public:
    ZARN_BEHAVIOUR(M_MillenniumTurtleCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    // The son's arrival effect, on every copy.
    void PrepareTransfer(engine::Vector3 pos);
    const std::array<SonSlot, 3>& sons() const { return m_monsterSonCtrl; }
    int genIndex() const { return m_genIndex; }

protected:
    void InitSpecial() override;
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack();
    bool JudgeAttackLine(PlayerUnit* playerUnit) const;
    std::array<SonSlot, 3> m_monsterSonCtrl;
    int m_genIndex = 0;
};
