#pragma once
// The co-op lobby screen. Only its opener is here; the screen comes with the multiplayer
// screens. Waits: OpenUI logs once and opens nothing.
#include <memory>

class GamePlace;

class UI_MultiplayerUI {
public:
    // Opens the lobby for co-op play in `place`.
    static void OpenUI(const std::shared_ptr<GamePlace>& place);
};
