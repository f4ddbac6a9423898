// The story's way to the demon king's place alone (common events 9 and 10): the run is saved
// in the city, the aiming mode is chosen, then the castle loads.
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/SaveLoadManager.h"
#include "game/story/GameEvent.h"
#include "game/story/StoryError.h"
#include "game/screens/travel/UI_LoadingUI.h"

namespace {

constexpr const char* kCastle = "GP1023";

void GoAlone(bool autoAim) {
    // Missing content fails before anything changed; the queue shows the error.
    auto it = GlobalCtrl::m_dicPlace.find(kCastle);
    if (it == GlobalCtrl::m_dicPlace.end() || !it->second)
        throw StoryError(std::string("错误：地点ID<") + kCastle + ">不存在");
    // A refused save shows its own tip; the trip goes on.
    SaveLoadManager::Save(true);
    PlayerCtrl::m_isAutoAim = autoAim;
    UI_LoadingUI::LoadPlace(it->second, 0, false);
}

const bool kRegistered = [] {
    GameEvent::SetCommonAction(9, [](const GameEvent&) { GoAlone(false); });
    GameEvent::SetCommonAction(10, [](const GameEvent&) { GoAlone(true); });
    return true;
}();

}  // namespace
