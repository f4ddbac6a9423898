#pragma once
// The slot component of the item screens: which group a slot belongs to and its index in
// it. A slot object carries the tag "UI_Box"; the drag gesture finds slots under a pointer
// through it. It has no behaviour.
#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"

class UI_BagBoxUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_BagBoxUI)
    static constexpr const char* kTag = "UI_Box";
    int m_tag = 0;    // the slot group: on the bag screen 0 a bag slot, 1 a worn slot
    int m_index = 0;  // the slot's index within its group
};
