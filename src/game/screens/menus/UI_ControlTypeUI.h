#pragma once
// The aiming-mode settings screen. Only its opener is here; the screen comes with the
// menu screens. Waits: OpenUI logs once and opens nothing.
class UI_ControlTypeUI {
public:
    static void OpenUI();
};
