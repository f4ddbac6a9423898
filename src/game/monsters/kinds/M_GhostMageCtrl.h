#pragma once
// The ghost mage: a long cleave of lightning (or fire) of 15; otherwise it keeps 5 away and
// throws bolts along an aim every copy learns.
#include "game/monsters/SkillCycle.h"

class M_GhostMageCtrl : public SkillCycleCtrl {
public:
    ZARN_BEHAVIOUR(M_GhostMageCtrl)
    M_GhostMageCtrl();

private:
    void StartOrdinary(float d, engine::Vector3 targetPos) override;
    void SkillHit() override;
    void OrdinaryHit() override;
};
