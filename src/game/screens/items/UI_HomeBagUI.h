#pragma once
// The storage screen of the home's boxes. Waits for the item screens: OpenUI logs once and
// opens nothing.
#include <memory>

#include "game/core/WaitingCalls.h"

class StorageBox;

class UI_HomeBagUI {
public:
    static void OpenUI(const std::shared_ptr<StorageBox>& /*box*/) { ZARN_WAITING("UI_HomeBagUI::OpenUI"); }
};
