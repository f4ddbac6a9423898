// What the menu screens do for the folders below them (hooks of game/core/GameHooks.h).
#include "game/core/GameHooks.h"
#include "game/screens/menus/UI_GoddessUI.h"
#include "game/screens/menus/UI_MultiplayerRoomUI.h"

namespace {
const bool kHooked = [] {
    GameHooks& hooks = GameHooks::Get();
    hooks.heroDied = [] { UI_GoddessUI::OpenUI(1); };
    hooks.roomOrder = []() -> const std::vector<int>& { return UI_MultiplayerRoomUI::m_listPlayer; };
    return true;
}();
}  // namespace
