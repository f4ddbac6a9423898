#pragma once
// The bag screen. Only the refresh that equipment changes call is here; the screen comes
// with the item screens, and until then there is nothing to refresh.
class UI_BagUI {
public:
    static void RefreshDynamic();
};
