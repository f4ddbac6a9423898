#pragma once
// The walk of one canvas layer in drawing order, shared by drawing and ray casts.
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

template <typename F>
void Walk(Object* o, const Canvas* layer, WalkState s, F& visit) {
    if (!o->activeInHierarchy()) return;
    bool hasGraphic = false;
    for (auto& c : o->components()) {
        Component* raw = c.get();
        if (auto* cv = dynamic_cast<Canvas*>(raw)) {
            // A nested canvas with its own sort order is a layer of its own.
            if (cv != layer && cv->overrideSorting && cv->isActiveAndEnabled()) return;
        } else if (auto* g = dynamic_cast<CanvasGroup*>(raw)) {
            if (!g->enabled()) continue;
            if (g->ignoreParentGroups) {
                s.alpha = 1;
                s.blocks = true;
            }
            s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            s.blocks = s.blocks && g->blocksRaycasts;
        } else if (auto* m = dynamic_cast<RectMask*>(raw)) {
            if (!m->enabled()) continue;
            if (RectTransform* rt = RectTransform::Of(o)) {
                Rect r = rt->ScreenRect();
                s.clip = s.hasClip ? Intersect(s.clip, r) : r;
                s.hasClip = true;
            }
        } else if (dynamic_cast<Graphic*>(raw)) {
            hasGraphic = true;
        }
    }
    if (hasGraphic)
        for (auto& c : o->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()))
                if (g->enabled()) visit(*g, s);
    for (Transform* ch : o->transform().children()) Walk(ch->object(), layer, s, visit);
}
}  // namespace detail

// Calls visit(Graphic&, const WalkState&) for every enabled graphic of the layer, bottom
// first.
template <typename F>
void WalkLayer(Canvas* layer, F&& visit) {
    WalkState s;
    detail::Walk(layer->object(), layer, s, visit);
}

}  // namespace engine::ui
