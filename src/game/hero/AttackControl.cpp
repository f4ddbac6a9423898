#include "game/hero/AttackControl.h"

bool AttackControl::m_isDown = false;
bool AttackControl::m_isAiming = false;
