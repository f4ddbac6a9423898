#pragma once
// The nightmare king: bites or breathes fire and, when its skill is due, cleaves in eight
// directions at once; below 35 % of its HP it becomes enraged (every blow twice as hard).
#include "game/monsters/kinds/EnragedKindCtrl.h"

class M_NightmareKingCtrl : public EnragedKindCtrl {
public:
    ZARN_BEHAVIOUR(M_NightmareKingCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    void GenEffect();
    void PrepareSkill();

protected:
    void FindPoints() override;
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack(int index);
    void UpdateEffectPosition();
    bool JudgeAttack(PlayerUnit* playerUnit, engine::Vector3 forward) const;
    bool JudgeAttackRange(engine::Vector3 forward, PlayerUnit* playerUnit) const;
    engine::Transform* m_transformHead = nullptr;
    engine::Transform* m_transformJaw = nullptr;
};
