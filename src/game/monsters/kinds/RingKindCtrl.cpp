/*
 * Keeps at most one bomb ring per monster behind a weak handle: a new cast recycles the old ring,
 * following drops the handle once FollowOwner returns false, and recycling the monster recycles
 * its ring.
 */
#include "game/monsters/kinds/RingKindCtrl.h"

#include "engine/core/Time.h"
#include "game/content/Monster.h"
#include "game/projectiles/RotateBombCtrl.h"

void RingKindCtrl::Recycle() {
    CommonMonsterCtrl::Recycle();
    // Its bombs vanish with it: a recycled monster leaves no ring behind.
    if (RotateBombCtrl* r = m_rotateBombCtrl.Get()) r->Recycle();
    m_rotateBombCtrl.Reset(nullptr);
}

void RingKindCtrl::FollowRing() {
    RotateBombCtrl* r = m_rotateBombCtrl.Get();
    if (r && !r->FollowOwner(Pos(), engine::Time::deltaTime)) m_rotateBombCtrl.Reset(nullptr);
}

void RingKindCtrl::CastRing(const char* prefabName, float factor, float life) {
    // On a copy that does not own the monster the handle stays untouched.
    if (!IsOwner()) return;
    if (RotateBombCtrl* old = m_rotateBombCtrl.Get()) old->Recycle();
    m_rotateBombCtrl.Reset(RotateBombCtrl::GetOne(prefabName));
    if (RotateBombCtrl* r = m_rotateBombCtrl.Get())
        r->StartRotate(m_monster->m_battleAttribute, factor * GetAttackVal(false), 3, life);
}
