#pragma once
// A scrolling list: a content rectangle moved inside a viewport by dragging and by the
// wheel, clamped so the content never leaves a gap at its top or bottom. Content shorter
// than the viewport stays at the top. Lists set the content height in code.
#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    ZARN_BEHAVIOUR(ScrollRect)
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // null: the scroll rect's own rectangle
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 40;     // canvas units per wheel step

    // 1 at the top, 0 at the bottom (1 when nothing can scroll).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    void ScrollToTop() { SetVerticalNormalizedPosition(1); }
    // Sets the content height (canvas units) and scrolls back to the top.
    void SetContentHeight(float height);
    Vector2 velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = {}; }

    // Clamps the content into the viewport (also run every frame).
    void Clamp();

    void Awake() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    RectTransform* View() const;
    // Moves the content by a delta in screen pixels.
    void MoveBy(Vector2 screenDelta);
    Vector2 ScreenDeltaToLocal(Vector2 d) const;
    Vector2 m_velocity;
    bool m_dragging = false;
};

}  // namespace engine
