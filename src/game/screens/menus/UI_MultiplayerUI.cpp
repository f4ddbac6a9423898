#include "game/screens/menus/UI_MultiplayerUI.h"

#include "game/core/WaitingCalls.h"

void UI_MultiplayerUI::OpenUI(const std::shared_ptr<GamePlace>&) { ZARN_WAITING("UI_MultiplayerUI::OpenUI"); }
