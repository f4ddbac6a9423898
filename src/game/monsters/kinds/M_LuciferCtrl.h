#pragma once
// The demon king: fights with a greatsword and a five-way shadow cleave and, once provoked,
// keeps vanishing and reappearing behind the hero to strike at once.
#include "game/monsters/kinds/UniqueKindCtrl.h"

class M_LuciferCtrl : public UniqueKindCtrl {
public:
    ZARN_BEHAVIOUR(M_LuciferCtrl)
    void Update() override;
    void ExecuteAttack();
    void EndAttack();
    // The telegraph, on every copy.
    void PrepareSkill();
    // The vanishing and arrival effect, on every copy.
    void PrepareTransfer(engine::Vector3 pos);
    float specialAttackCD() const { return m_specialAttackCD; }
    int jumpCount() const { return m_jumpCount; }  // jumps in this life (play-script probes)
    // Where a jump behind the hero lands: 1.5 behind it, snapped to the navigation mesh
    // within a short distance; false when no mesh point is that near.
    static bool JumpPoint(engine::Vector3 heroPos, engine::Vector3 heroForward, engine::Vector3& point);

protected:
    void InitSpecial() override;
    void BindKindCalls(engine::net::NetObject& net) override;

private:
    void UpdateBehaviour();
    void StartAttack(bool isRange);
    bool Jump();
    bool JudgeAttack(PlayerUnit* playerUnit, engine::Vector3 forward) const;
    float m_specialAttackCD = 10;  // seconds until the next jump
    int m_jumpCount = 0;
};
