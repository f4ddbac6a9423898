#include "game/screens/items/UI_ConfirmChestUI.h"

#include "game/world/BoxCtrl.h"

engine::Weak<BoxCtrl> UI_ConfirmChestUI::m_boxCtrl;

void UI_ConfirmChestUI::OpenUI(BoxCtrl* boxCtrl) { m_boxCtrl.Reset(boxCtrl); }
