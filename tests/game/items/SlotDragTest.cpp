// The drop resolution the item screens share: the first slot or named panel under the icon,
// topmost first, decides; each screen names its own panels.
#include "game/items/ItemsFixture.h"

#include "game/screens/items/SlotDrag.h"
#include "game/screens/items/UI_BagBoxUI.h"

namespace {

class SlotDragTest : public ItemsTest {
protected:
    // A slot is known by its tag together with its UI_BagBoxUI. In these cases m_tag 0 is the bag
    // side and 1 the worn side, and m_index is the place on that side.
    engine::Object* Slot(int tag, int index) {
        engine::Object* o = engine::Object::Create("Box");
        o->SetTag(UI_BagBoxUI::kTag);
        auto* b = o->AddComponent<UI_BagBoxUI>();
        b->m_tag = tag;
        b->m_index = index;
        return o;
    }
};

TEST_F(SlotDragTest, TheFirstSlotOrPanelUnderTheIconDecides) {
    engine::Object* icon = engine::Object::Create("Icon");
    engine::Object* box = Slot(0, 3);
    engine::Object* worn = Slot(1, 2);
    engine::Object* bag = engine::Object::Create("PartBag");
    engine::Object* hero = engine::Object::Create("PartPlayerInfo");
    engine::Object* untagged = engine::Object::Create("Box");  // a slot look-alike without the tag
    // It has the component, so the missing tag is all that sets it apart from a real slot.
    untagged->AddComponent<UI_BagBoxUI>();
    // The bag's panels; an enhancing-like screen's: its panel drops on its first slot.
    const std::vector<DropPanel> bagPanels = {
        {"PartPlayerInfo", [](int) { return std::optional<SlotTarget>(SlotTarget{1, -1}); }},
        {"PartBag", [](int from) { return from == 0 ? std::nullopt : std::optional<SlotTarget>(SlotTarget{0, -1}); }}};
    // The same panel name gets a different rule here: a drop on it goes to slot 0 itself, whatever
    // side it came from.
    const std::vector<DropPanel> enhancePanels = {
        {"PartBag", [](int) { return std::optional<SlotTarget>(SlotTarget{0, 0}); }}};
    using Hits = std::vector<engine::Object*>;
    // Hits are listed topmost first, and fromTag is the side the dragged item left. A wanted index
    // of -1 names a side without choosing a slot, and nullopt means no drop.
    struct Case {
        const char* name;
        Hits hits;
        int fromTag;
        const std::vector<DropPanel>* panels;
        std::optional<SlotTarget> want;
    } cases[] = {
        {"the icon is passed over for its slot", {icon, box, bag}, 1, &bagPanels, SlotTarget{0, 3}},
        {"a worn slot over the hero panel", {worn, hero}, 0, &bagPanels, SlotTarget{1, 2}},
        {"the hero panel takes the whole worn side", {icon, hero}, 0, &bagPanels, SlotTarget{1, -1}},
        {"a bag item over the bag panel stops the walk", {bag, box}, 0, &bagPanels, std::nullopt},
        {"a worn item over the bag panel goes to the bag side", {bag, box}, 1, &bagPanels, SlotTarget{0, -1}},
        {"an untagged look-alike is no slot", {untagged, hero}, 0, &bagPanels, SlotTarget{1, -1}},
        {"nothing under the icon", {}, 0, &bagPanels, std::nullopt},
        {"no panels: only slots count", {bag, hero, box}, 0, nullptr, SlotTarget{0, 3}},
        {"a screen's own rule for its panel", {icon, bag}, 1, &enhancePanels, SlotTarget{0, 0}},
    };
    // Stands in for a null panels pointer, since Resolve is given a list in every case.
    const std::vector<DropPanel> none;
    for (const Case& c : cases) {
        std::vector<engine::RaycastResult> hits;
        for (engine::Object* o : c.hits) {
            engine::RaycastResult hit;
            hit.object = o;
            hits.push_back(hit);
        }
        // A panel's rule ends the walk even when it answers nullopt. For {bag, box} from side 0
        // the bag panel refuses and the box below is not reached, or the result would be {0, 3}.
        // With no panels given, {bag, hero, box} passes over both and does reach {0, 3}.
        EXPECT_EQ(SlotDrag::Resolve(hits, c.fromTag, c.panels ? *c.panels : none), c.want) << c.name;
    }
}

}  // namespace
