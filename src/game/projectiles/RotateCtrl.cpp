/*
 * Adds -360 degrees times the frame time to the part's local rotation, -7.2 at 0.02 s, and idles
 * while no part is set.
 */
#include "game/projectiles/RotateCtrl.h"

#include "engine/core/Time.h"

ZARN_REGISTER_BEHAVIOUR(RotateCtrl);

void RotateCtrl::Update() {
    if (!m_transform) return;
    engine::Quaternion turn = engine::Quaternion::AngleAxis(-360 * engine::Time::deltaTime, {0, 0, 1});
    m_transform->SetLocalRotation(m_transform->localRotation() * turn);
}
