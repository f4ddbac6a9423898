#pragma once
// Pieces the farm and fishing screens share: the 25-slot grid of the special-item bag with
// its selection mark, and the refresh that shows each stack and enables only the kinds a
// screen can use.
#include <array>
#include <functional>
#include <string>

#include "engine/ui/UI.h"
#include "game/core/UI_Widgets.h"

class SpecialItem;

namespace life {

struct SlotGrid {
    std::array<UI_MyButton*, 25> buttons{};
    std::array<engine::Image*, 25> icons{};
    std::array<engine::Text*, 25> names{};
    std::array<engine::Text*, 25> counts{};
    engine::Image* selTag = nullptr;
};

// A 5 x 5 grid of slots centred at `pos`; a press calls `press(index)`.
SlotGrid MakeSlotGrid(engine::Transform* parent, engine::Vector2 pos, const std::function<void(int)>& press);
// Shows the special-item bag: a filled slot its item and count, enabled when `usable` says
// so; empty slots hidden. Clears the selection mark. The first enabled slot, or -1.
int RefreshSlots(SlotGrid& grid, const std::function<bool(const SpecialItem&)>& usable);
// Moves the selection mark onto slot `index`.
void SelectSlot(SlotGrid& grid, int index);
// The special item in bag slot `index`, or null.
const SpecialItem* ItemInSlot(int index);
// Takes one from the stack in slot `index`; an emptied slot is freed.
void TakeOne(int index);
// The tile colour of an item kind, so stacks read apart without pictures.
engine::Color ItemColor(const SpecialItem& item);

}  // namespace life
