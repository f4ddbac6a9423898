#pragma once
// The dialogue screen. Only the opening calls are here; the screen comes with the dialogue
// player. Waits: OpenUI (the weighted choice and the screen) logs once when reached.
#include <string>
#include <vector>

#include "game/content/EventCondition.h"

class UI_ConversationUI {
public:
    // An id the conversation table lacks shows the error tip; a known one will open the
    // screen once it exists.
    static void ShowOne(const std::string& convID);
    // A jump into one of the entries (a story event of type 8), chosen by their conditions
    // and weights; `type` 1 resets the chosen entry's weight.
    static void OpenUI(const std::vector<ConversationCondition>& listCC, int type);
};
