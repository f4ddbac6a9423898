/*
 * Builds and updates the widgets that item screens have in common: frame, slots, tabs, item
 * picker, information panel and NPC plate. The Make functions create objects under a given parent
 * and return plain structs of pointers, which the screen keeps and later passes to the matching
 * Show, Place or Mark functions. Presses travel back through callbacks that carry the slot or tab
 * index. Creation order matters, because later siblings are drawn over earlier ones. Texts mostly
 * start empty, so a screen has to fill them after building.
 */
#include "game/screens/items/ItemsLayout.h"

#include "game/content/CommonItem.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/items/UI_BagBoxUI.h"
#include "game/screens/menus/MenuLayout.h"

namespace items {

using namespace engine;

// The dimming layer is made before the panel so that it lies behind it. Title and close button are
// children of the panel and placed relative to its centre.
Frame MakeFrame(Object* root, const std::function<void()>& close) {
    Frame f;
    f.root = &root->transform();
    menus::MakeDim(f.root, 0.55f);
    f.panel = &menus::MakePanel("Panel", f.root, {0, 0}, {1860, 1040})->transform();
    f.title = menus::MakeText("TextTitle", f.panel, "", 44, {0, 478}, {400, 60}, TextAnchor::MiddleCenter, menus::kGold);
    UI_MyButton* b = menus::MakeButton("ButtonClose", f.panel, "✕", {870, 478}, {72, 72}, 32, SoundType::ButtonCancelPress);
    b->onClick.AddListener(close);
    return f;
}

void AddSlot(Slots& s, Transform* parent, int tag, int index, Vector2 pos, float size,
             const std::function<void(int)>& press) {
    Image* back = ui::CreateImage((tag == 0 ? "Box" : "Slot") + std::to_string(index), parent, pos, {size, size}, kWell);
    // The tag, together with m_tag and m_index below, identifies the slot by group and position.
    // It sits on the well, which stays in place when the icon is hidden.
    back->object()->SetTag(UI_BagBoxUI::kTag);
    auto* box = back->object()->AddComponent<UI_BagBoxUI>();
    box->m_tag = tag;
    box->m_index = index;
    // 14 smaller than the well, which leaves a rim of 7 units on each side.
    Image* icon = ui::CreateImage("Icon", &back->transform(), {0, 0}, {size - 14, size - 14});
    icon->preserveAspect = true;
    // The button is on the icon and not on the well, so an empty slot, whose icon is disabled,
    // offers nothing to press.
    auto* b = icon->object()->AddComponent<UI_SlotButton>();
    b->targetGraphic = icon;
    b->m_soundType = SoundType::None;
    // Callback and index are captured by value because the listener outlives this call.
    b->onClick.AddListener([press, index] { press(index); });
    Text* count = menus::MakeText("Num", &back->transform(), "", 22, {-6, -size / 2 + 16}, {size - 12, 28},
                                  TextAnchor::MiddleRight, menus::kGold);
    // The four lists grow together, so one position in them refers to the same slot. Calls that
    // share a Slots should therefore add slots in index order.
    s.backs.push_back(back);
    s.icons.push_back(icon);
    s.buttons.push_back(b);
    s.counts.push_back(count);
}

// Numbers the slots row by row from the upper left. Slot 7 is column 2, row 1: x offset (2 - 2) *
// 122 = 0 and y offset -(1 - 2) * 122 = 122, one step above the centre.
Slots MakeGrid(Transform* parent, Vector2 pos, int tag, const std::function<void(int)>& press) {
    Slots s;
    for (int i = 0; i < 25; ++i)
        AddSlot(s, parent, tag, i, {pos.x + (i % 5 - 2) * kStep, pos.y - (i / 5 - 2) * kStep}, kSlot, press);
    return s;
}

Image* MakeSelTag(Transform* parent) {
    // 14 larger than a slot, so 7 units show around it, within the gap of 122 - 112 = 10 between
    // neighbours.
    Image* tag = ui::CreateImage("ImageSelTag", parent, {0, 0}, {kSlot + 14, kSlot + 14}, Color(1, 0.82f, 0.32f, 1));
    // Not a raycast target, so the marker cannot catch presses meant for a slot.
    tag->raycastTarget = false;
    tag->object()->SetActive(false);
    return tag;
}

void PlaceSelTag(Image* tag, const Image* slot) {
    if (!tag || !slot) return;
    // The slot's icon and the marker have different parents, and the icon was laid out at {0, 0}
    // in its own well. The transform's position is used because that layout offset says nothing
    // about the place in the grid.
    Vector3 at = slot->transform().position();
    tag->object()->SetActive(true);
    tag->transform().SetPosition({at.x, at.y, 0});
}

// Centres each full row on `centre.x` and lets further rows go downwards. With 4 per row, tab 5
// has column 1 - 1.5 = -0.5, so x is -0.5 * 154 = -77 and y is 60 below the first row. A last row
// that is not full keeps its columns and is not centred.
Tabs MakeTabs(Transform* parent, int count, int perRow, Vector2 centre, const std::function<void(int)>& press) {
    Tabs t;
    const float w = 148, h = 54, gap = 6;
    for (int i = 0; i < count; ++i) {
        const float column = (float)(i % perRow) - (float)(perRow - 1) / 2;
        Vector2 at{centre.x + column * (w + gap), centre.y - (float)(i / perRow) * (h + gap)};
        Image* back = ui::CreateImage("Page" + std::to_string(i), parent, at, {w, h}, Color(0.2f, 0.18f, 0.26f, 1));
        auto* b = back->object()->AddComponent<UI_MyButton>();
        b->targetGraphic = back;
        b->onClick.AddListener([press, i] { press(i); });
        // Made between the plate and the label, so the highlight covers the plate but not the
        // text. It starts out enabled; ShowTab has to run before a single tab appears lit.
        Image* lit = ui::CreateImage("ImagePage", &back->transform(), {0, 0}, {w, h}, Color(0.72f, 0.56f, 0.24f, 1));
        lit->raycastTarget = false;
        Text* label = menus::MakeText("TextPage", &back->transform(), "", 26, {0, 0}, {w - 8, h});
        t.labels.push_back(label);
        t.highlights.push_back(lit);
    }
    return t;
}

// Turns off the whole row before lighting one tab, so no record of the previous page is needed. A
// page outside the row leaves every tab unlit.
void ShowTab(Tabs& t, int page) {
    for (size_t i = 0; i < t.highlights.size(); ++i) {
        t.highlights[i]->SetEnabled(false);
        t.labels[i]->color = menus::kMuted;
    }
    if (page < 0 || page >= (int)t.highlights.size()) return;
    t.highlights[(size_t)page]->SetEnabled(true);
    t.labels[(size_t)page]->color = menus::kCream;
}

Picker MakePicker(Transform* panel, int pages, const std::function<void(int)>& page, const std::function<void(int)>& item,
                  const std::function<void(int)>& worn) {
    Picker p;
    Image* bag = ui::CreateImage("PartBag", panel, {-250, -30}, {640, 900}, kPart);
    Transform* bt = &bag->transform();
    // `pages` is both the count and the row length, which keeps the tabs in a single row.
    p.tabs = MakeTabs(bt, pages, pages, {0, 410}, page);
    // Both frames come before the slots so that they are drawn beneath them. Their positions match
    // the slot groups: 0 for the bag grid, 1 for the worn row.
    p.selTags = {MakeSelTag(bt), MakeSelTag(bt)};
    // Only icons and buttons are copied into the Picker. The wells and count lines live on in the
    // object tree under the bag plate.
    Slots grid = MakeGrid(bt, {0, 55}, 0, item);
    p.bag = First<25>(grid.icons);
    p.bagPress = First<25>(grid.buttons);
    Slots row;
    // Five worn slots from x -244 to 244, in line with the grid's columns. They belong to group 1,
    // so their indexes 0-4 do not clash with those of the bag.
    for (int i = 0; i < 5; ++i) AddSlot(row, bt, 1, i, {(float)(i - 2) * kStep, -365}, kSlot, worn);
    p.worn = First<5>(row.icons);
    p.wornPress = First<5>(row.buttons);
    return p;
}

// A null `at`, or a tag other than 0 and 1, clears the selection marks.
void MarkSelection(const std::array<Image*, 2>& tags, int tag, const Image* at) {
    for (Image* t : tags) t->object()->SetActive(false);
    if (at && (tag == 0 || tag == 1)) PlaceSelTag(tags[(size_t)tag], at);
}

InfoPanel MakeInfoPanel(Transform* parent, Vector2 pos, Vector2 size) {
    InfoPanel p;
    // Rows are measured down from the upper edge, so a change in height moves only the end of the
    // description.
    const float top = pos.y + size.y / 2;
    Image* well = ui::CreateImage("PictureBack", parent, {pos.x, top - 130}, {210, 210}, kWell);
    well->raycastTarget = false;
    p.picture = ui::CreateImage("ImageSelect", parent, {pos.x, top - 130}, {190, 190});
    p.picture->preserveAspect = true;
    p.picture->raycastTarget = false;
    p.name = menus::MakeText("TextSelectName", parent, "", 34, {pos.x, top - 268}, {size.x - 30, 48}, TextAnchor::MiddleCenter,
                             menus::kGold);
    p.rare = menus::MakeText("TextSelectRare", parent, "", 26, {pos.x, top - 310}, {size.x - 30, 36});
    p.price = menus::MakeText("TextSelectPrice", parent, "", 26, {pos.x, top - 346}, {size.x - 30, 36});
    // The description's upper edge is fixed at top - 372 and its height is size.y - 480, so the
    // panel must be taller than 480. At height 900 the text is 420 high and ends 108 above the
    // panel's bottom.
    p.description = menus::MakeText("TextSelectDescription", parent, "", 23, {pos.x, top - 372 - (size.y - 480) / 2},
                                    {size.x - 40, size.y - 480}, TextAnchor::UpperLeft);
    return p;
}

void ShowInfo(InfoPanel& p, const CommonItem* item, const std::string& hint) {
    if (item) {
        p.picture->object()->SetActive(true);
        p.picture->SetSprite(item->GetSpritePath());
        int price = item->GetPrice(1);
        p.price->SetText(price != 0 ? "$" + std::to_string(price) : "");
        p.name->SetText(item->GetName());
        p.rare->SetText(item->GetRareStr());
        p.description->SetText(item->GetDescription());
        return;
    }
    // Each field is overwritten here as well, since the panel may still show an earlier item. The
    // rarity line serves as the heading of the hint.
    p.picture->object()->SetActive(false);
    p.price->SetText("");
    p.name->SetText("");
    p.rare->SetText(GlobalCtrl::Lang3("提示", "提示", "Tips"));
    p.description->SetText(hint);
}

NpcPart MakeNpcPart(Transform* panel) {
    NpcPart p;
    Image* npc = ui::CreateImage("PartNPC", panel, {-740, -30}, {340, 900}, kPart);
    Transform* nt = &npc->transform();
    p.portrait = ui::CreateImage("ImageNPCCG", nt, {0, 110}, {320, 560});
    p.portrait->preserveAspect = true;
    p.portrait->raycastTarget = false;
    p.name = menus::MakeText("TextNPCName", nt, "", 34, {0, -200}, {320, 50}, TextAnchor::MiddleCenter, menus::kGold);
    p.money = menus::MakeText("TextMoney", nt, "", 30, {0, -290}, {320, 44});
    return p;
}

void ShowNpc(const NpcPart& p) {
    // This writes shared player state and is not just a display default: other code that reads
    // m_curNPC afterwards sees this id.
    if (Player::m_curNPC.empty()) Player::m_curNPC = "NPC1028";
    auto it = GlobalCtrl::m_dicNPC.find(Player::m_curNPC);
    // An entry may exist and still hold null, so both are tested. An unknown NPC hides the
    // portrait and blanks the name.
    const bool known = it != GlobalCtrl::m_dicNPC.end() && it->second;
    p.portrait->SetEnabled(known);
    if (known) p.portrait->SetSprite(it->second->GetSpritePath());
    p.name->SetText(known ? it->second->m_name.GetStr() : "");
}

Image* MakeDragImage(Transform* root) {
    Image* img = ui::CreateImage("ImageDrag", root, {0, 0}, {kSlot, kSlot});
    img->preserveAspect = true;
    // While the image follows the pointer, the slot under it must still be the one that is hit.
    img->raycastTarget = false;
    img->color = Color(1, 1, 1, 0.9f);
    img->object()->SetActive(false);
    return img;
}

// Only the image component is switched, not its object. An empty path is the sign of an empty
// slot, as Shelf::Sprite returns it.
void ShowIcon(Image* icon, const std::string& sprite) {
    if (sprite.empty()) {
        icon->SetEnabled(false);
        return;
    }
    icon->SetEnabled(true);
    icon->SetSprite(sprite);
}

engine::Vector2 ScreenAt(const engine::Image* img) {
    // A null image, or an object without a RectTransform, gives the zero vector.
    auto* r = img ? engine::RectTransform::Of(img->object()) : nullptr;
    return r ? r->ScreenCenter() : engine::Vector2{};
}

}  // namespace items
