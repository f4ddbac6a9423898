#pragma once
// The buy-back screen of lost rare equipment. Only its opener is here; the screen comes with
// the selling screens. Waits: OpenUI logs once and opens nothing.
class UI_RedeemUI {
public:
    static void OpenUI();
};
