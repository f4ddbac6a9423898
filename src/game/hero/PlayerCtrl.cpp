#include "game/hero/PlayerCtrl.h"

bool PlayerCtrl::m_isAutoAim = true;
bool PlayerCtrl::m_isAttackPressing = false;

void PlayerCtrl::Recycle() {
    object()->SetActive(false);
    transform().SetPosition({0, -600, 0});
}

PlayerCtrl* PlayerCtrl::GetOne(PlayerCareer /*career*/) { return nullptr; }
