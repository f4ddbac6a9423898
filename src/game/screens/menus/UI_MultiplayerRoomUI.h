#pragma once
// The co-op room screen. Only the host's start snapshot that place arrival reads is here;
// the screen itself comes with the multiplayer screens, which fill the snapshot when the
// host starts the game.
#include <vector>

class UI_MultiplayerRoomUI {
public:
    // Actor numbers of the room's members in the host's order when the game started
    // (host first); empty until a room screen starts a game.
    static inline std::vector<int> m_listPlayer;
};
