/*
 * Moves a content rectangle under a viewport by drag, wheel and leftover speed. The input handlers
 * pass pointer travel in screen pixels to MoveBy, which converts it to the content's anchored
 * units, and Clamp then pulls the edges back against the viewport. Dragging also feeds m_velocity,
 * in pixels per second, which LateUpdate spends after release. Clamp runs there too, so a content
 * size or position changed elsewhere is corrected.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

RectTransform* ScrollRect::View() const { return viewport ? viewport : RectTransform::Of(object()); }

void ScrollRect::Awake() {
    if (!RectTransform::Of(object())) object()->AddComponent<RectTransform>();
}

Vector2 ScrollRect::ScreenDeltaToLocal(Vector2 d) const {
    // Screen pixels to the content's anchored units (its parent's scale).
    Vector3 s = content->transform().parent() ? content->transform().parent()->lossyScale() : Vector3::One();
    // At a parent scale of 2, a 10 pixel move becomes 5 units; an axis scaled to nearly zero gives
    // no move instead of a division by zero.
    return {std::fabs(s.x) > 1e-6f ? d.x / s.x : 0, std::fabs(s.y) > 1e-6f ? d.y / s.y : 0};
}

void ScrollRect::MoveBy(Vector2 screenDelta) {
    if (!content) return;
    if (!vertical) screenDelta.y = 0;
    if (!horizontal) screenDelta.x = 0;
    if (screenDelta == Vector2{}) return;
    content->SetAnchoredPosition(content->anchoredPosition() + ScreenDeltaToLocal(screenDelta));
}

void ScrollRect::Clamp() {
    RectTransform* v = View();
    if (!content || !v) return;
    Rect c = content->ScreenRect(), w = v->ScreenRect();
    Vector2 d;
    if (vertical) {
        float cTop = c.y + c.height, wTop = w.y + w.height;
        // Short content, or a top edge below the viewport's, is aligned to the top; only otherwise
        // is a gap at the bottom closed. With a viewport from 0 to 600 and content from 50 to
        // 1050, d.y is -50.
        if (c.height <= w.height || cTop < wTop) d.y = wTop - cTop;
        else if (c.y > w.y) d.y = w.y - c.y;
    }
    if (horizontal) {
        float cRight = c.x + c.width, wRight = w.x + w.width;
        if (c.width <= w.width || c.x > w.x) d.x = w.x - c.x;
        else if (cRight < wRight) d.x = wRight - cRight;
    }
    if (std::fabs(d.x) > 1e-4f || std::fabs(d.y) > 1e-4f) {
        content->SetAnchoredPosition(content->anchoredPosition() + ScreenDeltaToLocal(d));
        if (std::fabs(d.x) > 1e-4f) m_velocity.x = 0;
        if (std::fabs(d.y) > 1e-4f) m_velocity.y = 0;
    }
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* v = View();
    if (!content || !v) return 1;
    Rect c = content->ScreenRect(), w = v->ScreenRect();
    float range = c.height - w.height;
    if (range <= 1e-4f) return 1;
    float below = (c.y + c.height) - (w.y + w.height);  // how far the top is above the viewport's
    // Content 1000 high in a 600 viewport has a range of 400; with its top 100 above the
    // viewport's, the result is 0.75.
    return std::clamp(1 - below / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
    RectTransform* v = View();
    if (!content || !v) return;
    n = std::clamp(std::isfinite(n) ? n : 1.0f, 0.0f, 1.0f);
    Rect c = content->ScreenRect(), w = v->ScreenRect();
    float range = std::max(0.0f, c.height - w.height);
    float wantTop = (w.y + w.height) + (1 - n) * range;
    float d = wantTop - (c.y + c.height);
    m_velocity = {};
    content->SetAnchoredPosition(content->anchoredPosition() + ScreenDeltaToLocal({0, d}));
}

void ScrollRect::SetContentHeight(float height) {
    if (!content) return;
    // Resizing can move the top edge, depending on the pivot, hence the scroll afterwards.
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, std::max(0.0f, height));
    ScrollToTop();
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime;
    if (!m_dragging && inertia && !(m_velocity == Vector2{}) && dt > 0) {
        MoveBy(m_velocity * dt);
        // Raising the rate to dt makes the slowdown independent of the frame rate; below 1 pixel
        // per second the motion ends.
        m_velocity *= std::pow(decelerationRate, dt);
        if (m_velocity.Magnitude() < 1) m_velocity = {};
    }
    Clamp();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button == MouseButton::Left) m_velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != MouseButton::Left) return;
    // The move itself comes with the drag event of the same frame.
    m_dragging = true;
    m_velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (e.button != MouseButton::Left || !m_dragging) return;
    MoveBy(e.delta);
    Clamp();
    float dt = Time::unscaledDeltaTime;
    if (dt > 0) {
        Vector2 v = e.delta / dt;
        if (!vertical) v.y = 0;
        if (!horizontal) v.x = 0;
        // Blends in recent speed: a 0.02 second frame counts for a fifth, one of 0.1 seconds or
        // more replaces the old velocity.
        m_velocity = Vector2::Lerp(m_velocity, v, std::min(1.0f, dt * 10));
    }
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != MouseButton::Left) return;
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    // MoveBy divides by this scale again, so a wheel step stays the same number of canvas units
    // whatever the screen size.
    Vector3 s = content && content->transform().parent() ? content->transform().parent()->lossyScale() : Vector3::One();
    // The wheel turned away from the user shows what is above.
    MoveBy({-e.scrollDelta.x * scrollSensitivity * s.x, -e.scrollDelta.y * scrollSensitivity * s.y});
    m_velocity = {};
    Clamp();
}

}  // namespace engine
