#pragma once
// The death predictor: keeps two skeleton captains at its side, casting to call one
// whenever a slot is free and its cool-down allows, and otherwise shoots magic bullets.
#include <array>

#include "game/monsters/kinds/UniqueKindCtrl.h"

class M_DeathPredictorCtrl : public UniqueKindCtrl {
public:
    ZARN_BEHAVIOUR(M_DeathPredictorCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    // The son's arrival effect, on every copy.
    void PrepareSkill(engine::Vector3 pos);
    const std::array<SonSlot, 2>& sons() const { return m_monsterSonCtrl; }
    int genIndex() const { return m_genIndex; }

protected:
    void InitSpecial() override;
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack(int index);
    std::array<SonSlot, 2> m_monsterSonCtrl;
    int m_genIndex = 0;
};
