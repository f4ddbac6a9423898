#include "game/hero/RotateControl.h"

bool RotateControl::m_isDown = false;
