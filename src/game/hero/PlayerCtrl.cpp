#include "game/hero/PlayerCtrl.h"

bool PlayerCtrl::m_isAutoAim = true;

void PlayerCtrl::Recycle() {
    object()->SetActive(false);
    transform().SetPosition({0, -600, 0});
}
