// What the travel screens do for the folders below them (hooks of game/core/GameHooks.h).
#include "game/core/GameHooks.h"
#include "game/screens/travel/UI_LoadingUI.h"

namespace {
const bool kHooked = [] {
    GameHooks& hooks = GameHooks::Get();
    hooks.loadPlace = [](const std::shared_ptr<GamePlace>& place, bool afterCurrent) {
        if (afterCurrent) UI_LoadingUI::LoadPlaceAfterCurrent(place, 0, false);
        else UI_LoadingUI::LoadPlace(place, 0, false);
    };
    hooks.loading = &UI_LoadingUI::IsLoading;
    return true;
}();
}  // namespace
