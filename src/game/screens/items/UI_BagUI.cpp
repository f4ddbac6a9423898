#include "game/screens/items/UI_BagUI.h"

void UI_BagUI::RefreshDynamic() {}
