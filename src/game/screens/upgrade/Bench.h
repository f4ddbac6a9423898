#pragma once
// What the two bench screens (enhancing, potion synthesis) share: the bench part beside
// the bag, with its fee, a second figure, two slots and the button, and the rules of where
// a hold may start.
#include <array>
#include <functional>
#include <string>

#include "engine/ui/UI.h"
#include "game/screens/items/ItemPages.h"
#include "game/screens/items/ItemsLayout.h"

namespace bench {

struct Part {
    engine::Transform* transform = nullptr;
    std::array<engine::Text*, 3> headings{};  // over the fee, the figure, the first slot
    engine::Text* between = nullptr;          // between the two slots
    engine::Text* fee = nullptr;
    engine::Text* figure = nullptr;
    std::array<engine::Image*, 2> slots{};
    engine::Image* selTag = nullptr;
    UI_MyButton* button = nullptr;
};
// The part named `name` at the right of a workshop's panel, with its second figure's text
// and its button named as given; its slots call press(index), its button `act`.
Part MakePart(engine::Transform* panel, const std::string& name, const std::string& figureName,
              const std::string& buttonName, const std::function<void(int)>& press, const std::function<void()>& act);

using BagIcons = std::array<engine::Image*, items::kSlotNum>;
using BagPresses = std::array<UI_SlotButton*, items::kSlotNum>;
// Whether a hold may start on slot `index` of group `tag`: a shown bag slot that takes
// presses (0), or a filled bench slot (1).
bool CanHold(int tag, int index, const BagIcons& bag, const BagPresses& presses, const std::array<engine::Image*, 2>& slots);
// The icon of slot `index` of group `tag`, or null outside the groups.
engine::Image* SlotAt(int tag, int index, const BagIcons& bag, const std::array<engine::Image*, 2>& slots);
// Hides the held slot's icon while its item travels with the pointer.
void HideHeld(int tag, int index, const BagIcons& bag, const std::array<engine::Image*, 2>& slots);

}  // namespace bench
