#include "game/screens/menus/UI_ControlTypeUI.h"

#include "game/core/WaitingCalls.h"

void UI_ControlTypeUI::OpenUI() { ZARN_WAITING("UI_ControlTypeUI::OpenUI"); }
