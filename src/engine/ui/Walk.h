#pragma once
// The walk of one canvas layer in drawing order, shared by drawing and ray casts. Run it
// inside a UIPass.
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

struct WalkState {
    float alpha = 1;      // canvas groups multiplied
    bool blocks = true;   // canvas groups let pointers hit
    bool hasClip = false;
    Rect clip;            // screen pixels (y up)
};

namespace detail {
inline Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// `rt` is the object's rectangle (null when it has none).
template <typename F>
void Walk(Object* o, RectTransform* rt, const Canvas* layer, WalkState s, F& visit, const Vector2* point,
          const Rect* view) {
    // The caller checked that `o` is active.
    if (rt) {
        // A ray cast passes over what lies wholly elsewhere (rows scrolled out of view),
        // and drawing over what would land wholly outside its mask or the window.
        if (point && !rt->SubtreeMayHold(*point)) return;
        if (view && !rt->SubtreeMayMeet(s.hasClip ? s.clip : *view)) return;
        const UINodeInfo& info = rt->nodeInfo();
        // A nested canvas with its own sort order is a layer of its own.
        if (info.canvas && info.canvas != layer && info.canvas->overrideSorting && info.canvas->enabled()) return;
        for (CanvasGroup* g : info.groups) {
            if (!g->enabled()) continue;
            if (g->ignoreParentGroups) {
                s.alpha = 1;
                s.blocks = true;
            }
            s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            s.blocks = s.blocks && g->blocksRaycasts;
        }
        // Drawing passes over what is faded out wholly (a closed screen fading to nothing).
        if (view && s.alpha <= 0 && !rt->SubtreeMayRegroup()) return;
        if (info.mask && info.mask->enabled()) {
            Rect r = rt->ScreenRect();
            s.clip = s.hasClip ? Intersect(s.clip, r) : r;
            s.hasClip = true;
            // A ray cast outside the mask finds nothing under it.
            if (point && !(point->x >= s.clip.x && point->x <= s.clip.x + s.clip.width && point->y >= s.clip.y &&
                           point->y <= s.clip.y + s.clip.height))
                return;
        }
        for (Graphic* g : info.graphics)
            if (g->enabled()) visit(*g, s);
    }
    // The children's rectangles as the layout found them: no look through each child's
    // components on every pass.
    const std::vector<Transform*>& children = o->transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
        Object* c = children[i]->object();
        if (!c->activeSelf()) continue;
        RectTransform* r = rt ? rt->KeptChildRect(i, children[i]) : nullptr;
        Walk(c, r ? r : RectTransform::Of(c), layer, s, visit, point, view);
    }
}
}  // namespace detail

// Calls visit(Graphic&, const WalkState&) for every enabled graphic of the layer, bottom
// first. With a point (ray casts), masks that do not hold it are not entered, nor
// rectangles that hold it neither themselves nor in anything under them. With a view
// (drawing, screen pixels), subtrees that would draw wholly outside it are not entered.
template <typename F>
void WalkLayer(Canvas* layer, F&& visit, const Vector2* point = nullptr, const Rect* view = nullptr) {
    if (!layer->object()->activeInHierarchy()) return;
    WalkState s;
    detail::Walk(layer->object(), RectTransform::Of(layer->object()), layer, s, visit, point, view);
}

}  // namespace engine::ui
