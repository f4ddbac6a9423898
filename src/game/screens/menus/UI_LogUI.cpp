#include "game/screens/menus/UI_LogUI.h"

bool UI_LogUI::m_state = false;
