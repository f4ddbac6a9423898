#pragma once
// Kinds that cast a ring of orbiting bombs: the monster holds its ring, carries it along
// (also while dying), counts its life, bursts what is left when it runs out and returns it.
#include "engine/core/Object.h"
#include "game/monsters/kinds/UniqueKindCtrl.h"

class RotateBombCtrl;

class RingKindCtrl : public UniqueKindCtrl {
public:
    void Recycle() override;
    RotateBombCtrl* ring() const { return m_rotateBombCtrl.Get(); }

protected:
    engine::Weak<RotateBombCtrl> m_rotateBombCtrl;  // held by the copy that cast it

    // The ring's step of every frame, before the per-frame gate.
    void FollowRing();
    // A new ring of `prefabName` (the old one goes without bursting) with `factor` times
    // the attack, blast radius 3 and `life` seconds; on the copy running the monster.
    void CastRing(const char* prefabName, float factor, float life);
};
