#pragma once
// The rectangle of a UI object inside its parent's rectangle.
//
// Canvas units: a root canvas is the screen divided by its scale factor. The object's
// Transform carries the result: a root canvas sits at the screen centre scaled by its
// scale factor, and a child's local position is its pivot in the parent's rectangle, so
// a UI object's world position is its pivot in screen pixels (origin lower left, y up),
// the same space as the mouse and touches.
//
//   anchors (min, max): where the corners hang in the parent, 0..1 of its size
//   pivot: the point (0..1 of the own size) that sits at the anchored position
//   anchored position: the pivot's offset from the anchor reference point
//   size delta: the size beyond the anchors' span (the size itself for point anchors)
//
// Moving the Transform directly (game code placing a marker at a touch) is allowed: the
// anchored position follows it. Sibling order is the Transform's child order.
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;

// What the UI walks need of an object, kept while its components stay the same.
struct UINodeInfo {
    size_t componentCount = (size_t)-1;
    Canvas* canvas = nullptr;
    RectMask* mask = nullptr;
    std::vector<CanvasGroup*> groups;
    std::vector<Graphic*> graphics;
};

// A UI pass (drawing, a ray cast): lays every canvas out at its start, and while it runs
// rectangles answer from that layout. Nothing may move rectangles during a pass. Passes
// nest; only the outermost lays out.
class UIPass {
public:
    UIPass();
    ~UIPass();
    UIPass(const UIPass&) = delete;
    UIPass& operator=(const UIPass&) = delete;
};

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // The rectangle of an object, or null when it has none.
    static RectTransform* Of(const Object* obj);
    static RectTransform* Of(const Transform& t) { return Of(t.object()); }

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Sets the size along one axis keeping the anchors (size delta absorbs the change).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches over the whole parent (anchors 0..1, no offsets).
    void Stretch();

    // The own size and rectangle in its local units, relative to the pivot
    // (x = -pivot.x * width, ...).
    Vector2 size() const;
    Rect rect() const;

    // Corners in screen pixels: lower left, upper left, upper right, lower right.
    void GetScreenCorners(Vector2 out[4]) const;
    // The axis-aligned bounds of the corners, in screen pixels.
    Rect ScreenRect() const;
    // ScreenRect, answered from the pass's layout inside a pass.
    Rect LaidOutScreenRect() const;
    // The bounds in canvas units of the owning root canvas (origin its lower left).
    Rect CanvasRect() const;
    Vector2 ScreenCenter() const;
    // A screen point in local units relative to the pivot (false for a degenerate scale).
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // The nearest rectangle above, or null at a canvas root.
    RectTransform* parentRect() const;
    // The root canvas this rectangle lies in (null when none).
    Canvas* rootCanvas() const;

    // Writes the local positions of this rectangle and everything under it from their
    // anchored positions (the per-frame layout runs it from each root canvas).
    void LayoutSubtree();
    // The scale from local units to screen pixels along x and y.
    Vector2 worldScale() const;
    // The object's UI components (refreshed when its component list grows).
    const UINodeInfo& nodeInfo() const;
    // Inside a pass: whether a screen point may lie in this rectangle or in any rectangle
    // under it (so a ray cast can pass over rows scrolled out of view); true when unknown.
    bool SubtreeMayHold(Vector2 screen) const;
    // Inside a pass: whether anything drawn by this rectangle or under it may reach into
    // a screen rectangle (the window or a mask); true when unknown.
    bool SubtreeMayMeet(const Rect& screen) const;
    // Inside a pass: whether a canvas group here or under it may ignore the groups above it
    // (so a subtree faded out wholly may still show part of itself); true when unknown.
    bool SubtreeMayRegroup() const;
    // Rectangles the last pass's layout visited: those that changed and the ones on the way
    // to them (an unchanged canvas visits none but its root).
    static int layoutVisits() { return s_visits; }
    // Marks the rectangle for the next pass (a setter ran, a component came or went).
    void MarkChanged();
    // The rectangle of child `i` as the last layout found it, while that child is still
    // there; null when unknown (the child list changed since) or when it has none.
    RectTransform* KeptChildRect(size_t i, const Transform* child) const {
        return i < m_childList.size() && i < m_childRects.size() && m_childList[i] == child ? m_childRects[i] : nullptr;
    }

private:
    friend class Canvas;
    friend class UIPass;
    struct ParentInfo {
        Vector2 size, pivot;
    };
    // The world placement as the Transform computes it, kept by a pass.
    struct World {
        Vector3 pos;
        Quaternion rot;
        Vector3 scale{1, 1, 1};
        Vector2 ax, ay;  // screen vectors of one local unit along x and y
        bool unrotated = true;
        static World Of(const Transform& t);
        World Child(const Transform& t) const;
    };
    // Laid out by a pass and untouched since (nothing may change during a pass).
    bool Cached() const { return s_passDepth > 0 && m_laidOut && !object()->transform().treeChanged(); }
    // With a parent world (a pass), a rectangle is computed again only when it, its
    // parent's rectangle or its transform changed since it was laid out, or it was hidden
    // since; otherwise only its changed children are visited. `parentChanged`: the parent was.
    void LayoutWith(const ParentInfo& p, const World* parentWorld, bool parentChanged = true);
    void LayoutChildren(const ParentInfo& mine, const World* world, bool changed = true);
    bool IsCanvasRoot() const { return m_canvas && CanvasIsRoot(); }
    bool CanvasIsRoot() const;
    ParentInfo Parent() const;
    Vector2 SizeWith(const ParentInfo& p) const;
    Vector2 OwnPivot() const;
    // The anchor reference point of the pivot in the parent's local units.
    Vector2 Reference(const ParentInfo& p) const;
    void SyncWith(const ParentInfo& p) const;  // adopts a local position set on the Transform
    void WriteWith(const ParentInfo& p);       // local position from the anchored position

    Vector2 m_anchorMin{0.5f, 0.5f}, m_anchorMax{0.5f, 0.5f}, m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100, 100};
    Canvas* m_canvas = nullptr;  // an enabled canvas on the same object
    mutable Vector2 m_anchored;
    mutable Vector2 m_written;
    mutable bool m_hasWritten = false;
    World m_world;
    Vector2 m_cachedSize;
    bool m_laidOut = false;  // by a pass, with its parent as it is now unless marked since
    // Layout only of what changed: the setters mark the rectangle; the pass also compares
    // the transform's write stamp and the parent's size and pivot with the last pass's.
    bool m_layoutDirty = true;
    uint64_t m_laidOutAt = 0;  // Transform::writes() when the last pass computed it
    ParentInfo m_lastParent{};
    // Screen bounds of this rectangle, and of it with everything laid out under it.
    Rect m_ownBounds, m_subtreeBounds;
    // The same for drawing: rectangles widened by their graphics' outsets. Unbounded when
    // some graphic under it may draw anywhere.
    Rect m_subtreeDrawBounds;
    bool m_drawUnbounded = false;
    bool m_regroups = false;
    Rect WorldBounds() const;
    mutable UINodeInfo m_info;
    mutable Weak<Object> m_parentKey;  // the parent whose rectangle m_parentRect is
    mutable RectTransform* m_parentRect = nullptr;
    // The children's rectangles, kept while the child list stays the same.
    std::vector<Transform*> m_childList;
    std::vector<RectTransform*> m_childRects;
    static inline int s_visits = 0;
    static inline int s_passDepth = 0;
};

}  // namespace engine
