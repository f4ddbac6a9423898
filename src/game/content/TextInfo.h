#pragma once
// One text in the three languages of the game.
#include <string>

class TextInfo {
public:
    std::string m_str;    // Simplified Chinese
    std::string m_strTc;  // Traditional Chinese
    std::string m_strEn;  // English

    // The text in GlobalCtrl::m_language: English for 2, Traditional for 1, else Simplified.
    const std::string& GetStr() const;
};
