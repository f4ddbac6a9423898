#pragma once
// The ocean king: a frost pillar of 10 on the ground 5 ahead; within 6 a water beam, or from
// nearer than 4 now and then a bolt along an aim every copy learns.
#include "game/monsters/SkillCycle.h"

class M_OceanKingCtrl : public SkillCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_OceanKingCtrl)
    M_OceanKingCtrl();

private:
    float OrdinaryTurnAngle(float d) const override;
    void StartOrdinary(float d, engine::Vector3 targetPos) override;
    void StartAttack(int attackIndex);
    void SkillHit() override;
    void OrdinaryHit() override;
};
