#include "game/hero/UI_GameUI.h"

void UI_GameUI::HideUI() {}
void UI_GameUI::RefreshStatic() {}
void UI_GameUI::RefreshDynamic() {}
