#pragma once
// The dialogue screen. Only the opening call is here; the screen comes with the story
// engine.
#include <string>

class UI_ConversationUI {
public:
    // An id the conversation table lacks shows the error tip; a known one will open the
    // screen once it exists.
    static void ShowOne(const std::string& convID);
};
