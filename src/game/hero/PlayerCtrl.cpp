#include "game/hero/PlayerCtrl.h"

#include "game/world/PosInfo.h"

bool PlayerCtrl::m_isAutoAim = true;
bool PlayerCtrl::m_isAttackPressing = false;

void PlayerCtrl::Recycle() {
    object()->SetActive(false);
    transform().SetPosition({0, -600, 0});
}

PlayerCtrl* PlayerCtrl::GetOne(PlayerCareer /*career*/) { return nullptr; }

void PlayerCtrl::SetPosition(const PosInfo& info) {
    transform().SetPosition(info.m_pos);
    transform().SetRotation(info.m_quat);
}

void PlayerCtrl::SetPosition(engine::Vector3 pos, bool /*updateCamera*/) { transform().SetPosition(pos); }

void PlayerCtrl::SetForward(engine::Vector3 vec) {
    vec.y = 0;
    if (vec.SqrMagnitude() > 1e-8f) transform().SetRotation(engine::Quaternion::LookRotation(vec));
}
