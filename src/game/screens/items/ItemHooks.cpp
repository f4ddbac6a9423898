// What the item screens do for the folders below them (hooks of game/core/GameHooks.h).
#include "game/core/GameHooks.h"
#include "game/screens/items/UI_BagUI.h"

namespace {
const bool kHooked = [] {
    GameHooks& hooks = GameHooks::Get();
    hooks.weaponChanged = &UI_BagUI::GenEquipedWeaponEffect;
    hooks.bagChanged = &UI_BagUI::RefreshDynamic;
    return true;
}();
}  // namespace
