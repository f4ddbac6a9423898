/*
 * Builds one tree of UI objects under the HUD root and hands each control component the rects,
 * markers and pictures it works with. The small helpers differ in what they do to pointers: areas
 * and the button take presses, while pictures and markers let them through. Nothing is kept here,
 * so after the build the components hold the only pointers set up by this code.
 */
#include "game/hero/HeroControls.h"

#include "engine/ui/UI.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/AttackControl.h"
#include "game/hero/MoveControl.h"
#include "game/hero/RotateControl.h"

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;
namespace ui = engine::ui;

namespace {
// A transparent area that catches pointers.
RectTransform* Area(const char* name, engine::Transform* parent, Vector2 min, Vector2 max) {
    RectTransform* r = ui::CreateStretched(name, parent);
    r->SetAnchors(min, max);
    // Alpha 0 hides the image, but the component has to be there for a press to land on;
    // raycastTarget is left as created, unlike in Picture.
    r->object()->AddComponent<Image>()->color = {1, 1, 1, 0};
    return r;
}
Image* Picture(const char* name, engine::Transform* parent, Vector2 pos, float size, const char* sprite, Color c,
               Vector2 anchor = {0.5f, 0.5f}) {
    Image* img = ui::CreateImage(name, parent, pos, {size, size}, c);
    // Equal anchors pin the picture to one point of its parent, so its size does not follow the
    // parent's.
    RectTransform::Of(img->object())->SetAnchors(anchor, anchor);
    img->SetSprite(sprite);
    // Otherwise the picture would take presses meant for the area or button it decorates.
    img->raycastTarget = false;
    return img;
}
RectTransform* Marker(const char* name, engine::Transform* parent, Vector2 pos, Vector2 anchor = {0.5f, 0.5f}) {
    return ui::CreateRect(name, parent, pos, {4, 4}, anchor);
}
}  // namespace

// The five children of Controls get sibling indices 0 to 4 in creation order. With five, index 4
// is the front place, so adding or reordering a child changes what the stick's two indices mean.
void BuildHeroControls(engine::Transform* hud) {
    RectTransform* controls = ui::CreateStretched("Controls", hud);
    engine::Transform* c = &controls->transform();

    // 0: the camera drag area.
    RectTransform* rotate = Area("RotateCtrl", c, {0.42f, 0}, {1, 1});
    rotate->object()->AddComponent<RotateControl>()->m_rectTransform = rotate;

    // 1: the stick.
    RectTransform* moveArea = Area("MoveCtrl", c, {0, 0}, {0.42f, 0.8f});
    auto* move = moveArea->object()->AddComponent<MoveControl>();
    move->m_rectTransform = moveArea;
    // Same spot as the ring but its sibling, not its child, so it still marks the rest position if
    // the ring is moved.
    move->m_transformMoveStatic = Marker("MoveStatic", &moveArea->transform(), {280, 280}, {0, 0});
    Image* ring = Picture("MoveCircle", &moveArea->transform(), {280, 280}, 300, "Image/HUD/Ring",
                          {0.92f, 0.95f, 1, 0.7f}, {0, 0});
    move->m_transformMoveCircle = RectTransform::Of(ring->object());
    engine::Transform* ringT = &ring->transform();
    move->m_imageMoveCenter = Picture("MoveCenter", ringT, {0, 0}, 128, "Image/HUD/Knob", {1, 1, 1, 0.5f});
    move->m_transformMoveCenter = RectTransform::Of(move->m_imageMoveCenter->object());
    // Both distances are measured from the ring's centre, and 150 is half the ring's size of 300.
    // As children of the ring, the markers move and scale with it.
    move->m_transformDis1 = Marker("Dis1", ringT, {100, 0});
    move->m_transformDis2 = Marker("Dis2", ringT, {150, 0});

    // 2, 3: the attack button's two parents (at rest, and in front while held).
    RectTransform* first = ui::CreateStretched("AttackFirst", c);
    RectTransform* last = ui::CreateStretched("AttackLast", c);
    // 4: the upper-left corner of the attack area.
    RectTransform* leftUp = Marker("AttackLeftUp", c, {-560, 520}, {1, 0});

    Image* button = ui::CreateImage("AttackCtrl", &first->transform(), {-250, 250}, {250, 250}, {0.86f, 0.36f, 0.3f, 0.8f});
    RectTransform::Of(button->object())->SetAnchors({1, 0}, {1, 0});
    button->SetSprite("Image/HUD/Button");
    auto* attack = button->object()->AddComponent<AttackControl>();
    attack->m_transformFirst = &first->transform();
    attack->m_transformLast = &last->transform();
    attack->m_transformLeftUp = &leftUp->transform();
    attack->m_transformDis = &Marker("Dis", &button->transform(), {70, 0})->transform();
    // Wider than the 250 button; with its raycast off it does not enlarge the area that can be
    // pressed.
    attack->m_imageRange = Picture("Range", &button->transform(), {0, 0}, 520, "Image/HUD/Ring", {1, 0.8f, 0.6f, 0.35f});
    engine::Text* label = ui::CreateText("Label", &button->transform(), GlobalCtrl::Lang3("攻击", "攻擊", "Attack"), 40,
                                         {0, 0}, {240, 80});
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
}
