#pragma once
// The log screen. Only its modified-data flag is here, because the career file saves it;
// the screen itself comes with the menus.
class UI_LogUI {
public:
    // The third modified-data flag: while set, monsters take no damage.
    static bool m_state;
};
