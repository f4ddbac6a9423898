#include "game/screens/items/UI_ConfirmChestUI.h"

#include "engine/core/Statics.h"

#include "game/world/BoxCtrl.h"

engine::Weak<BoxCtrl> UI_ConfirmChestUI::m_boxCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_ConfirmChestUI::m_boxCtrl);
}  // namespace

void UI_ConfirmChestUI::OpenUI(BoxCtrl* boxCtrl) { m_boxCtrl.Reset(boxCtrl); }
