#include "game/screens/items/UI_RedeemUI.h"

#include "game/hero/WaitingCalls.h"

void UI_RedeemUI::OpenUI() { ZARN_WAITING("UI_RedeemUI::OpenUI"); }
