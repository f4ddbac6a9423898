/*
 * Builds the shared parts of the record screens and logs the entries a screen had to skip.
 * MakePage gives the body that a screen can hang a list on; the List from MakeList is then passed
 * to MakeItem for its rows and to SetHeight for its length.
 */
#include "game/screens/records/RecordLayout.h"

#include "game/core/GlobalCtrl.h"
#include "game/screens/menus/MenuLayout.h"

namespace records {

using namespace engine;

Page MakePage(Transform* root, Vector2 size) {
    Page p;
    menus::MakeDim(root, 0.6f);
    p.panel = menus::MakePanel("Panel", root, {0, -10}, size);
    p.body = &p.panel->transform();
    p.title = menus::MakeText("TextTitle", p.body, "", 46, {0, size.y / 2 - 50}, {700, 70}, TextAnchor::MiddleCenter,
                              menus::kGold);
    p.close = menus::MakeButton("ButtonClose", p.body, "✕", {size.x / 2 - 56, size.y / 2 - 50}, {76, 76}, 34,
                                SoundType::ButtonCancelPress);
    return p;
}

List MakeList(Transform* parent, Vector2 pos, Vector2 size) {
    List l;
    RectTransform* view = ui::CreateRect("ScrollView", parent, pos, size);
    view->object()->AddComponent<Image>()->color = Color(0, 0, 0, 0.25f);
    view->object()->AddComponent<RectMask>();  // what scrolls out is neither drawn nor hit
    l.scroll = view->object()->AddComponent<ScrollRect>();
    l.content = ui::CreateRect("Content", &view->transform(), {0, 0}, size, {0.5f, 1});
    l.content->SetPivot({0.5f, 1});
    l.scroll->content = l.content;
    return l;
}

void SetHeight(const List& list, float height) {
    // An unchanged height is left alone, so a refresh does not lose the reader's scroll position.
    if (list.content->size().y != height) list.scroll->SetContentHeight(height);
}

Image* MakeItem(const List& list, const std::string& name, Vector2 offset, Vector2 size, bool pressable) {
    const float width = list.content->size().x;
    // Turns a top-left offset into a centre measured from the content's top middle, with y
    // upwards. In a content 800 wide, offset {10, 20} and size {200, 60} give x = -400 + 10 + 100
    // = -290 and y = -20 - 30 = -50.
    const Vector2 centre{-width / 2 + offset.x + size.x / 2, -offset.y - size.y / 2};
    Image* back = ui::CreateImage(name, &list.content->transform(), centre, size, kRowBack);
    RectTransform* r = RectTransform::Of(back->object());
    r->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Set again because the position now counts from the new anchors.
    r->SetAnchoredPosition(centre);
    if (pressable) {
        auto* b = back->object()->AddComponent<UI_MyButton>();
        b->targetGraphic = back;
    } else {
        back->raycastTarget = false;
    }
    return back;
}

}  // namespace records

#include "engine/core/Log.h"
#include "game/screens/records/RecordSkips.h"

// Reports once, when the object goes, with all IDs joined in a single warning; with none collected
// it stays silent.
records::Skips::~Skips() {
    if (m_ids.empty()) return;
    std::string ids;
    for (const std::string& id : m_ids) ids += (ids.empty() ? "" : ", ") + id;
    engine::LogWarning(m_screen + " skips what the tables no longer hold: " + ids);
}
