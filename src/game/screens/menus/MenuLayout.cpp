/*
 * Builds menu widgets in code: a builder creates its objects under the given parent, sets their
 * look and pointer handling, and returns the part the caller goes on to wire. Bigger builders
 * stack on smaller ones, as MakeLabelledToggle does on MakeToggle and that on MakePanel. Captions
 * sit on a child named "Text", which both LabelOf overloads find by that name, so renaming the
 * child breaks the lookup. TakeEscape stands apart: screens call it from their Update to learn
 * whether to close.
 */
#include "game/screens/menus/MenuLayout.h"

#include "game/core/GlobalCtrl.h"

namespace menus {

using namespace engine;

Text* MakeText(const std::string& name, Transform* parent, const std::string& text, int fontSize, Vector2 pos,
               Vector2 size, TextAnchor align, Color color) {
    Text* t = ui::CreateText(name, parent, text, fontSize, pos, size);
    t->alignment = align;
    t->color = color;
    // A label must not catch the pointer, or it would cover the control it lies on.
    t->raycastTarget = false;
    return t;
}

UI_MyButton* MakeButton(const std::string& name, Transform* parent, const std::string& label, Vector2 pos,
                        Vector2 size, int fontSize, SoundType sound) {
    Image* img = ui::CreateImage(name, parent, pos, size);
    img->SetSprite("Image/StartMenu/Button");
    img->type = Image::Type::Sliced;
    auto* b = img->object()->AddComponent<UI_MyButton>();
    b->targetGraphic = img;
    b->m_soundType = sound;
    Object* t = Object::Create("Text", &img->transform());
    t->AddComponent<RectTransform>()->Stretch();
    auto* text = t->AddComponent<Text>();
    text->SetText(label);
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = kCream;
    text->raycastTarget = false;
    return b;
}

UI_MyButton* MakeArrow(const std::string& name, Transform* parent, bool right, Vector2 pos, float size) {
    // The font follows the square's side: 84 * 0.42 is 35.28, cut to 35.
    UI_MyButton* b = MakeButton(name, parent, right ? "▶" : "◀", pos, {size, size}, (int)(size * 0.42f));
    LabelOf(b)->color = kGold;
    return b;
}

// Null when the button is null or has no child "Text"; a button from MakeButton has both the child
// and its Text component.
Text* LabelOf(Button* b) {
    Transform* t = b ? b->object()->transform().Find("Text") : nullptr;
    return t ? t->object()->GetComponent<Text>() : nullptr;
}

Image* MakePanel(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, Color back) {
    Image* frame = ui::CreateImage(name, parent, pos, size, Color(0.78f, 0.62f, 0.32f, 0.85f));
    RectTransform* inner = ui::CreateStretched("Inner", &frame->transform());
    inner->SetSizeDelta({-6, -6});  // a 3-pixel frame all round
    auto* img = inner->object()->AddComponent<Image>();
    img->color = back;
    img->raycastTarget = false;
    // Returns the frame, so what the caller adds becomes a later sibling of Inner; pointer hits
    // are left to the frame.
    return frame;
}

Image* MakeDim(Transform* parent, float alpha) {
    auto* img = ui::CreateStretched("Dim", parent)->object()->AddComponent<Image>();
    img->color = Color(0, 0, 0, alpha);
    return img;
}

void MakeBackdrop(Transform* parent) {
    auto* back = ui::CreateStretched("Background", parent)->object()->AddComponent<Image>();
    back->SetSprite("Image/StartMenu/Background");
    back->color = Color(0.45f, 0.45f, 0.55f, 1);
    // Comes after the picture so that it lies over it. Both layers fill the parent, so a screen
    // calls this before adding its own content.
    MakeDim(parent, 0.35f);
}

Object* MakeScreenRoot(const std::string& name, int sortOrder, Transform* parent) {
    Object* root = ui::CreateCanvas(name, sortOrder, parent);
    root->AddComponent<CanvasGroup>();
    return root;
}

UI_MyToggle* MakeToggle(const std::string& name, Transform* parent, Vector2 pos, ToggleGroup* group, float size) {
    Image* box = MakePanel(name, parent, pos, {size, size}, Color(0.05f, 0.05f, 0.09f, 0.95f));
    auto* tick = ui::CreateImage("Tick", &box->transform(), {0, 0}, {size * 0.56f, size * 0.56f}, kGold);
    tick->raycastTarget = false;
    auto* t = box->object()->AddComponent<UI_MyToggle>();
    t->targetGraphic = box;
    t->graphic = tick;
    tick->SetEnabled(t->isOn());  // the toggle showed its graphic before it had one
    // Joins the group last, when the tick is already in place to show any change of state.
    if (group) t->SetGroup(group);
    return t;
}

UI_MyToggle* MakeLabelledToggle(const std::string& name, Transform* parent, const std::string& label, Vector2 pos,
                                float width, ToggleGroup* group) {
    // With pos.x 0 and width 400 the box is centred at -172 and spans -198 to -146; the caption,
    // placed relative to the box, spans -116 to 204. A width of 80 or less leaves the caption no
    // room.
    UI_MyToggle* t = MakeToggle(name, parent, {pos.x - width / 2 + 28, pos.y}, group, 52);
    MakeText("Text", &t->object()->transform(), label, 30, {width / 2 + 16, 0}, {width - 80, 56},
             TextAnchor::MiddleLeft);
    return t;
}

Text* LabelOf(Toggle* t) {
    Transform* c = t ? t->object()->transform().Find("Text") : nullptr;
    return c ? c->object()->GetComponent<Text>() : nullptr;
}

Slider* MakeSlider(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    // For a height of 50 the bar is 18 high, while the handle below is 40 by 50 and stands out
    // over it.
    Image* bar = ui::CreateImage(name, parent, pos, {size.x, size.y * 0.36f}, Color(0.05f, 0.05f, 0.09f, 0.95f));
    RectTransform* fill = ui::CreateRect("Fill", &bar->transform(), {0, 0}, {0, 0});
    // The fill starts as a strip of no width on the bar's left edge, for the slider to widen
    // through fillRect.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->SetPivot({0, 0.5f});
    fill->SetSizeDelta({0, 0});
    auto* fillImg = fill->object()->AddComponent<Image>();
    fillImg->color = Color(0.95f, 0.78f, 0.35f, 1);
    fillImg->raycastTarget = false;
    RectTransform* area = ui::CreateStretched("HandleArea", &bar->transform());
    Image* handle = ui::CreateImage("Handle", &area->transform(), {0, 0}, {size.y * 0.8f, size.y});
    handle->SetSprite("Image/StartMenu/Button");
    handle->type = Image::Type::Sliced;
    handle->raycastTarget = false;
    auto* slider = bar->object()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle->rectTransform();
    slider->targetGraphic = bar;
    slider->SetRange(0, 1);
    return slider;
}

bool TakeEscape(const UI_Base* screen) {
    // The current-screen test comes first, so a screen lying under another does not take the
    // release meant for the top one.
    if (!screen->IsCurrentUI() || !GlobalCtrl::TakeEscapeRelease()) return false;
    SoundManager::Play(SoundType::ButtonPress);
    return true;
}

}  // namespace menus
