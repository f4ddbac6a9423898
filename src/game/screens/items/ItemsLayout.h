#pragma once
// Pieces the item screens lay out alike: a grid of item slots (each a "UI_Box" slot with
// an icon that is its press area), page tabs, the information panel of the selected item,
// the selection frame and the icon that follows a drag.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "game/screens/items/SlotDrag.h"

class CommonItem;

namespace items {

inline const engine::Color kWell{0.085f, 0.08f, 0.125f, 1};
inline const engine::Color kPart{0.16f, 0.15f, 0.22f, 0.92f};  // the plates of a screen's parts

// The frame of an item screen over the dimmed place: the large panel with its title and
// a close button calling `close`. The root carries the screen's canvas.
struct Frame {
    engine::Transform* root = nullptr;
    engine::Transform* panel = nullptr;
    engine::Text* title = nullptr;
};
Frame MakeFrame(engine::Object* root, const std::function<void()>& close);
inline const engine::Color kWellLit{0.36f, 0.3f, 0.16f, 1};

struct Slots {
    std::vector<engine::Image*> backs;  // the "UI_Box" objects: always there, always hit
    std::vector<engine::Image*> icons;  // disabled while the slot is empty
    std::vector<UI_SlotButton*> buttons;
    std::vector<engine::Text*> counts;
};

// One slot of group `tag` at `pos`: a well, its icon (the press area), a count line.
void AddSlot(Slots& s, engine::Transform* parent, int tag, int index, engine::Vector2 pos, float size,
             const std::function<void(int)>& press);
// A 5 x 5 grid of group `tag` centred at `pos`.
Slots MakeGrid(engine::Transform* parent, engine::Vector2 pos, int tag, const std::function<void(int)>& press);
constexpr float kSlot = 112, kStep = 122;

// A frame drawn under a slot's icon to mark the selection.
engine::Image* MakeSelTag(engine::Transform* parent);
// Puts the frame on `slot` (its centre), shown.
void PlaceSelTag(engine::Image* tag, const engine::Image* slot);
// The screen point at the centre of an image (where a screen effect plays over it).
engine::Vector2 ScreenAt(const engine::Image* img);

struct Tabs {
    std::vector<engine::Text*> labels;
    std::vector<engine::Image*> highlights;
};
// `count` tabs in rows of `perRow`, the first row centred at `centre`, each calling press(index).
Tabs MakeTabs(engine::Transform* parent, int count, int perRow, engine::Vector2 centre,
              const std::function<void(int)>& press);
void ShowTab(Tabs& t, int page);

// The first N of a list as an array (the rest is left out, missing ones are null).
template <size_t N, typename T>
std::array<T*, N> First(const std::vector<T*>& list) {
    std::array<T*, N> a{};
    for (size_t i = 0; i < N && i < list.size(); ++i) a[i] = list[i];
    return a;
}

// The bag part ("PartBag") of a workshop that picks a carried or worn piece: `pages` tabs
// in a row calling page(index), the 25 slots calling item(index), the five worn slots
// under them calling worn(index), and the selection frames (0 on a bag slot, 1 on a worn
// one).
struct Picker {
    Tabs tabs;
    std::array<engine::Image*, 25> bag{};
    std::array<UI_SlotButton*, 25> bagPress{};
    std::array<engine::Image*, 5> worn{};
    std::array<UI_SlotButton*, 5> wornPress{};
    std::array<engine::Image*, 2> selTags{};
};
Picker MakePicker(engine::Transform* panel, int pages, const std::function<void(int)>& page,
                  const std::function<void(int)>& item, const std::function<void(int)>& worn);
// Hides both selection frames, then shows frame `tag` (0 or 1) on `at` when there is one.
void MarkSelection(const std::array<engine::Image*, 2>& tags, int tag, const engine::Image* at);

struct InfoPanel {
    engine::Image* picture = nullptr;
    engine::Text* name = nullptr;
    engine::Text* rare = nullptr;
    engine::Text* price = nullptr;
    engine::Text* description = nullptr;
};
// The panel's texts and picture, in a rectangle of `size` at `pos`.
InfoPanel MakeInfoPanel(engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size);
// Shows the item (picture, "$" + price unless 0, name, rarity, description), or with none
// the hint: no picture, the rarity line "Tips" and `hint` as the description.
void ShowInfo(InfoPanel& p, const CommonItem* item, const std::string& hint);

// The NPC plate at the left of a workshop: the NPC's portrait and name, the hero's purse
// under them.
struct NpcPart {
    engine::Image* portrait = nullptr;
    engine::Text* name = nullptr;
    engine::Text* money = nullptr;
};
NpcPart MakeNpcPart(engine::Transform* panel);
// Shows the NPC the hero talks to; with none yet it is "NPC1028" from now on.
void ShowNpc(const NpcPart& p);

// The icon a drag carries: on top of everything, never hit.
engine::Image* MakeDragImage(engine::Transform* root);

// Shows the slot's icon when `sprite` is not empty, else hides it.
void ShowIcon(engine::Image* icon, const std::string& sprite);

}  // namespace items
