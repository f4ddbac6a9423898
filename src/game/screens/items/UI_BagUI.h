#pragma once
// The bag screen. Only the refresh that equipment changes call is here; the screen comes
// with the item screens, and until then there is nothing to refresh.
class UI_BagUI {
public:
    static void RefreshDynamic();
    // The repair sound and effect at the worn weapon slot while the bag screen is the
    // current screen; until the screen exists it never is, so nothing.
    static void GenEquipedWeaponEffect() {}
};
