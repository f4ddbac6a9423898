#pragma once
// The chest question. Only its opener and the chest it remembers are here; the screen and
// the pick-up come with the item screens.
#include "engine/core/Object.h"

class BoxCtrl;

class UI_ConfirmChestUI {
public:
    static engine::Weak<BoxCtrl> m_boxCtrl;

    static void OpenUI(BoxCtrl* boxCtrl);
};
