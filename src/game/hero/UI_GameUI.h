#pragma once
// The main HUD screen. Only the refreshes and hiding that the player model calls are here;
// the screen itself comes with the HUD. Until it exists they have nothing to act on.
class UI_GameUI {
public:
    static void HideUI();
    static void RefreshStatic();
    static void RefreshDynamic();
};
