/*
 * Builds the side panel of a bench screen and answers questions about its slots and the bag's. A
 * slot is named by a tag and an index, where tag 0 is the bag and tag 1 the panel's own pair;
 * CanHold, SlotAt and HideHeld all share this scheme.
 */
#include "game/screens/upgrade/Bench.h"

#include "game/screens/menus/MenuLayout.h"

namespace bench {

using engine::TextAnchor;

// Both slots report to press and the button below them to act. The returned Part holds pointers to
// the widgets, through which the caller fills in the texts.
Part MakePart(engine::Transform* panel, const std::string& name, const std::string& figureName,
              const std::string& buttonName, const std::function<void(int)>& press, const std::function<void()>& act) {
    Part p;
    engine::Image* back = engine::ui::CreateImage(name, panel, {700, -30}, {400, 900}, items::kPart);
    engine::Transform* t = p.transform = &back->transform();
    auto heading = [t](float y) {
        return menus::MakeText("TextSubtitle", t, "", 30, {0, y}, {380, 44}, TextAnchor::MiddleCenter, menus::kGold);
    };
    p.headings[0] = heading(410);
    p.fee = menus::MakeText("TextFee", t, "", 30, {0, 364}, {380, 44});
    p.headings[1] = heading(300);
    p.figure = menus::MakeText(figureName, t, "", 30, {0, 254}, {380, 44});
    p.headings[2] = heading(170);
    p.between = heading(-30);
    p.selTag = items::MakeSelTag(t);
    items::Slots slots;
    // The 1 followed by 0 or 1 is the tag and index under which the functions below find these two
    // slots.
    items::AddSlot(slots, t, 1, 0, {0, 85}, items::kSlot, press);
    items::AddSlot(slots, t, 1, 1, {0, -125}, items::kSlot, press);
    p.slots = {slots.icons[0], slots.icons[1]};
    p.button = menus::MakeButton(buttonName, t, "", {0, -370}, {300, 84}, 34);
    p.button->onClick.AddListener(act);
    return p;
}

// A bag slot needs a visible icon and an interactable button, a panel slot just the icon. Ranges
// are tested first, so a bad index gives false without touching the arrays.
bool CanHold(int tag, int index, const BagIcons& bag, const BagPresses& presses, const std::array<engine::Image*, 2>& slots) {
    if (tag == 0)
        return index >= 0 && index < items::kSlotNum && bag[(size_t)index]->enabled() && presses[(size_t)index]->IsInteractable();
    if (tag == 1) return index >= 0 && index < 2 && slots[(size_t)index]->enabled();
    return false;
}

// Doesn't look at whether the icon is enabled; an unknown tag or an index out of range gives null.
engine::Image* SlotAt(int tag, int index, const BagIcons& bag, const std::array<engine::Image*, 2>& slots) {
    if (tag == 1 && index >= 0 && index < 2) return slots[(size_t)index];
    if (tag == 0 && index >= 0 && index < items::kSlotNum) return bag[(size_t)index];
    return nullptr;
}

void HideHeld(int tag, int index, const BagIcons& bag, const std::array<engine::Image*, 2>& slots) {
    // With its icon disabled the slot also fails CanHold, so it can't be picked up again until the
    // icon is enabled.
    if (engine::Image* icon = SlotAt(tag, index, bag, slots)) icon->SetEnabled(false);
}

}  // namespace bench
