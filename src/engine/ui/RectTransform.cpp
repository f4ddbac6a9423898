/*
 * Places rectangles from anchors, pivot, size delta and anchored position, and writes the result
 * as the transform's local position. Setters work on live values and lay out the children
 * immediately. A UIPass instead lays out the canvases once; LayoutWith and LayoutChildren then
 * hand world placements down and gather bounds upward, skipping unchanged branches. Queries use
 * those stored values while Cached() holds and otherwise compute from the live hierarchy.
 * Positions written straight to the transform are taken back into the anchored position by
 * SyncWith, which must run before anchors or pivot change.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

RectTransform* RectTransform::Of(const Object* obj) {
    if (!obj) return nullptr;
    // The class is final: comparing the exact type is enough, and cheap.
    for (auto& c : obj->components())
        if (typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

// Finds the nearest ancestor with a rectangle, passing over plain objects between.
RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    if (parent && m_parentKey.Get() == parent->object()) return m_parentRect;
    for (Transform* p = parent; p; p = p->parent())
        if (auto* r = Of(p->object())) {
            // The direct parent's rectangle is kept while that parent lives and stays the
            // parent (components are never removed): HUD widgets placed every frame ask.
            if (p == parent) {
                // Only a direct parent is remembered. With plain objects between, the chain could
                // change without this key noticing.
                m_parentKey.Reset(parent->object());
                m_parentRect = r;
            }
            return r;
        }
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* r = Of(t->object()); r && r->IsCanvasRoot()) return r->m_canvas;
    return nullptr;
}

bool RectTransform::CanvasIsRoot() const { return m_canvas->isRootCanvas(); }

// A root canvas is measured from its centre whatever its pivot field says; its children's anchors
// count from there.
Vector2 RectTransform::OwnPivot() const { return IsCanvasRoot() ? Vector2{0.5f, 0.5f} : m_pivot; }

RectTransform::ParentInfo RectTransform::Parent() const {
    if (RectTransform* p = parentRect()) return {p->size(), p->OwnPivot()};
    // Outside any canvas: the screen in pixels.
    return {{(float)Window::width(), (float)Window::height()}, {0.5f, 0.5f}};
}

// The anchors' share of the parent plus the delta. In a parent 800 wide, anchors 0 to 1 with delta
// -20 give 780, while equal anchors with delta 100 give 100.
Vector2 RectTransform::SizeWith(const ParentInfo& p) const {
    if (IsCanvasRoot()) return m_canvas->size();
    return {(m_anchorMax.x - m_anchorMin.x) * p.size.x + m_sizeDelta.x,
            (m_anchorMax.y - m_anchorMin.y) * p.size.y + m_sizeDelta.y};
}

// Without the cache this climbs through the parents' sizes, which is why layout hands ParentInfo
// down instead of asking again at each level.
Vector2 RectTransform::size() const {
    if (Cached()) return m_cachedSize;
    return IsCanvasRoot() ? m_canvas->size() : SizeWith(Parent());
}


// --- passes ---------------------------------------------------------------------------

UIPass::UIPass() {
    // Only the outermost pass lays out; nested ones just raise the depth and share its results.
    // The destructor lowers it in both cases.
    if (RectTransform::s_passDepth++ > 0) return;
    RectTransform::s_visits = 0;
    Text::MarkChangedReaches();
    CanvasGroup::MarkChangedRegroups();
    // Laid out outside the trusted state: the layout reads the live values.
    --RectTransform::s_passDepth;
    Canvas::LayoutAll();
    ++RectTransform::s_passDepth;
}

UIPass::~UIPass() { --RectTransform::s_passDepth; }

// ax and ay are where one local unit along x and y leads on the screen, so a local point maps to
// pos + ax * x + ay * y without a quaternion.
RectTransform::World RectTransform::World::Of(const Transform& t) {
    World w;
    w.pos = t.position();
    w.rot = t.rotation();
    w.scale = t.lossyScale();
    w.unrotated = w.rot == Quaternion::Identity();
    Vector3 x = w.rot * Vector3{w.scale.x, 0, 0}, y = w.rot * Vector3{0, w.scale.y, 0};
    w.ax = {x.x, x.y};
    w.ay = {y.x, y.y};
    return w;
}

RectTransform::World RectTransform::World::Child(const Transform& t) const {
    // The same composition as Transform::position / rotation / lossyScale.
    World w;
    // This branch leaves rot and unrotated at World's defaults. A parent at (100, 50) with scale 2
    // puts a child at local (10, 5) at (120, 60).
    if (unrotated && t.localRotation() == Quaternion::Identity()) {
        // The common case: nothing turned, no quaternions needed.
        w.pos = pos + Vector3::Scale(scale, t.localPosition());
        w.scale = Vector3::Scale(scale, t.localScale());
        w.ax = {w.scale.x, 0};
        w.ay = {0, w.scale.y};
        return w;
    }
    // Stays false for everything below, even where a child's rotation cancels its parent's.
    w.unrotated = false;
    w.pos = pos + rot * Vector3::Scale(scale, t.localPosition());
    w.rot = rot * t.localRotation();
    w.scale = Vector3::Scale(scale, t.localScale());
    Vector3 x = w.rot * Vector3{w.scale.x, 0, 0}, y = w.rot * Vector3{0, w.scale.y, 0};
    w.ax = {x.x, x.y};
    w.ay = {y.x, y.y};
    return w;
}

// Both ways give lengths, so a mirrored axis still reports a positive scale.
Vector2 RectTransform::worldScale() const {
    if (Cached()) return {m_world.ax.Magnitude(), m_world.ay.Magnitude()};
    Vector3 s = transform().lossyScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

const UINodeInfo& RectTransform::nodeInfo() const {
    const auto& comps = object()->components();
    // The count alone tells whether the list is stale. That holds because components are added but
    // never removed; removal or replacement would leave dangling pointers here.
    if (m_info.componentCount == comps.size()) return m_info;
    m_info = UINodeInfo{};
    m_info.componentCount = comps.size();
    for (auto& c : comps) {
        Component* raw = c.get();
        if (auto* cv = dynamic_cast<Canvas*>(raw)) m_info.canvas = cv;
        else if (auto* g = dynamic_cast<CanvasGroup*>(raw)) m_info.groups.push_back(g);
        else if (auto* m = dynamic_cast<RectMask*>(raw)) m_info.mask = m;
        else if (auto* gr = dynamic_cast<Graphic*>(raw)) m_info.graphics.push_back(gr);
    }
    return m_info;
}

// In local units with the pivot at the origin: 200 by 100 with pivot (0.5, 0) gives x -100, y 0.
Rect RectTransform::rect() const {
    Vector2 s = size();
    Vector2 p = OwnPivot();
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

// The point, in the parent's local space, that an anchored position of zero stands for: the
// pivot's place between the anchors. With a centred parent 800 wide, anchors 0 and 1 lie at -400
// and 400, and pivot 0.25 gives -200.
Vector2 RectTransform::Reference(const ParentInfo& p) const {
    float minX = (m_anchorMin.x - p.pivot.x) * p.size.x, maxX = (m_anchorMax.x - p.pivot.x) * p.size.x;
    float minY = (m_anchorMin.y - p.pivot.y) * p.size.y, maxY = (m_anchorMax.y - p.pivot.y) * p.size.y;
    return {minX + (maxX - minX) * m_pivot.x, minY + (maxY - minY) * m_pivot.y};
}

void RectTransform::SyncWith(const ParentInfo& p) const {
    if (IsCanvasRoot()) return;
    if (!m_hasWritten) {
        // A new rectangle starts at its anchors.
        m_anchored = {};
        const_cast<RectTransform*>(this)->WriteWith(p);
        return;
    }
    Vector3 lp = transform().localPosition();
    // A difference from the last written position means someone moved the transform directly. If
    // it now stands at x 130 and the reference is 80, the anchored x becomes 50. The anchors and
    // pivot must still be the ones in force when it was moved.
    if (lp.x != m_written.x || lp.y != m_written.y) {
        m_anchored = Vector2{lp.x, lp.y} - Reference(p);
        m_written = {lp.x, lp.y};
    }
}

// Sets the flag first, so SyncWith treats the rectangle as placed from here on. The z of the local
// position is kept.
void RectTransform::WriteWith(const ParentInfo& p) {
    m_hasWritten = true;
    if (IsCanvasRoot()) return;  // the canvas places itself
    Vector2 pos = Reference(p) + m_anchored;
    Vector3 lp = transform().localPosition();
    // Unchanged positions are not written again: the write stamp says what moved.
    if (lp.x != pos.x || lp.y != pos.y) transform().SetLocalPosition({pos.x, pos.y, lp.z});
    m_written = pos;
}

Vector2 RectTransform::anchoredPosition() const {
    SyncWith(Parent());
    return m_anchored;
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, m_anchorMax); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(m_anchorMin, v); }

// Both marks are needed: LayoutChildren tests the tree mark to decide whether to enter a branch,
// and LayoutWith reads the dirty flag only once inside.
void RectTransform::MarkChanged() {
    m_layoutDirty = true;
    transform().MarkTreeChanged();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    ParentInfo p = Parent();
    // Takes up a direct move while the old anchors still apply. The anchored position then stays
    // the same, so the rectangle moves along with its anchors.
    SyncWith(p);
    if (min == m_anchorMin && max == m_anchorMax) return;
    MarkChanged();
    m_anchorMin = min;
    m_anchorMax = max;
    WriteWith(p);
    LayoutChildren({SizeWith(p), OwnPivot()}, nullptr);
}

void RectTransform::SetPivot(Vector2 v) {
    ParentInfo p = Parent();
    SyncWith(p);
    if (v == m_pivot) return;
    MarkChanged();
    m_pivot = v;
    // The pivot enters the rectangle's own reference point as well as the origin its children are
    // placed from, so both are laid out anew.
    WriteWith(p);
    LayoutChildren({SizeWith(p), OwnPivot()}, nullptr);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    ParentInfo p = Parent();
    SyncWith(p);
    if (v == m_sizeDelta) return;
    MarkChanged();
    m_sizeDelta = v;
    // No position is written: it depends on the anchors, the pivot and the parent's size, not on
    // the rectangle's own size. The children do depend on that size.
    LayoutChildren({SizeWith(p), OwnPivot()}, nullptr);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    ParentInfo p = Parent();
    // Must precede the assignment: the first sync of a new rectangle resets the anchored position
    // to zero and would wipe the new value.
    SyncWith(p);
    MarkChanged();
    m_anchored = v;
    // Children keep their local positions when only this moves, so they are not laid out here; the
    // mark lets the next pass refresh their world placements.
    WriteWith(p);
}

// Solves SizeWith for the delta: for size 300 with anchors 0 to 0.5 in a parent of 400, the
// anchors give 200 and the delta becomes 100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    Vector2 ps = Parent().size;
    Vector2 d = m_sizeDelta;
    if (axis == Axis::Horizontal) d.x = s - (m_anchorMax.x - m_anchorMin.x) * ps.x;
    else d.y = s - (m_anchorMax.y - m_anchorMin.y) * ps.y;
    SetSizeDelta(d);
}

// With these values the rectangle matches its parent's exactly, whatever the pivot, which is left
// alone.
void RectTransform::Stretch() {
    ParentInfo p = Parent();
    SyncWith(p);
    MarkChanged();
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_sizeDelta = {};
    m_anchored = {};
    WriteWith(p);
    LayoutChildren({SizeWith(p), OwnPivot()}, nullptr);
}

void RectTransform::LayoutSubtree() { LayoutWith(Parent(), nullptr); }

// Without a parent world this writes live positions down the whole subtree and leaves the cached
// placements alone. With one it is a pass: it stores size and world placement, and recomputes them
// only when something they depend on changed.
void RectTransform::LayoutWith(const ParentInfo& p, const World* parentWorld, bool parentChanged) {
    if (!parentWorld) {
        SyncWith(p);
        WriteWith(p);
        LayoutChildren({SizeWith(p), OwnPivot()}, nullptr);
        return;
    }
    ++s_visits;
    // Laid out before and nothing of its own changed since.
    bool changed = parentChanged || m_layoutDirty || !m_laidOut || transform().stamp() > m_laidOutAt ||
                   !(p.size == m_lastParent.size) || !(p.pivot == m_lastParent.pivot);
    if (changed) {
        SyncWith(p);
        WriteWith(p);
        m_cachedSize = SizeWith(p);
        // Comes after WriteWith because it reads the local position just written.
        m_world = parentWorld->Child(transform());
        m_lastParent = p;
        m_layoutDirty = false;
        // Read after the write above, so the pass's own write does not count as a change next
        // time.
        m_laidOutAt = Transform::writes();
    }
    // Children are visited even when nothing changed here, since something deeper may have. The
    // flag goes down because a change here moves the whole branch.
    LayoutChildren({m_cachedSize, OwnPivot()}, &m_world, changed);
    m_laidOut = true;
    transform().ClearTreeChanged();
}

// The upright box around the four transformed corners, which also holds for turned or mirrored
// rectangles. Needs m_cachedSize and m_world to be current.
Rect RectTransform::WorldBounds() const {
    Vector2 p = OwnPivot(), sz = m_cachedSize;
    const Vector2 local[4] = {{-p.x * sz.x, -p.y * sz.y}, {(1 - p.x) * sz.x, -p.y * sz.y},
                              {-p.x * sz.x, (1 - p.y) * sz.y}, {(1 - p.x) * sz.x, (1 - p.y) * sz.y}};
    Vector2 o{m_world.pos.x, m_world.pos.y};
    Vector2 lo = o + m_world.ax * local[0].x + m_world.ay * local[0].y, hi = lo;
    for (const Vector2& l : local) {
        Vector2 c = o + m_world.ax * l.x + m_world.ay * l.y;
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

namespace {
[[gnu::always_inline]] inline Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// The subtree tests answer true when in doubt: without stored bounds a branch has to be walked.
// Points on the edge count as inside.
bool RectTransform::SubtreeMayHold(Vector2 p) const {
    if (!Cached()) return true;
    const Rect& b = m_subtreeBounds;
    return !(p.x < b.x || p.x > b.x + b.width || p.y < b.y || p.y > b.y + b.height);
}

bool RectTransform::SubtreeMayMeet(const Rect& v) const {
    if (!Cached() || m_drawUnbounded) return true;
    const Rect& b = m_subtreeDrawBounds;
    return !(b.x > v.x + v.width || b.x + b.width < v.x || b.y > v.y + v.height || b.y + b.height < v.y);
}

// True also when a CanvasGroup somewhere in the branch ignores the groups above it, so a caller
// cannot judge the branch by those groups alone.
bool RectTransform::SubtreeMayRegroup() const { return !Cached() || m_regroups; }

// Lays out the children against this rectangle. In a pass it also rebuilds the subtree's bounds
// and flags, starting from this rectangle and merging each active child's.
void RectTransform::LayoutChildren(const ParentInfo& mine, const World* world, bool changed) {
    if (world) {
        if (changed) m_ownBounds = WorldBounds();
        // Restarts from the own bounds each time, so the union can shrink when a child moves
        // inward or is hidden.
        m_subtreeBounds = m_ownBounds;
        // Asked every pass: a graphic's fields may change without the rectangle knowing.
        float outset = 0;
        for (Graphic* g : nodeInfo().graphics) outset = std::max(outset, g->DrawOutset());
        // An infinite reach becomes a flag, because arithmetic with infinity would spoil the
        // bounds.
        m_drawUnbounded = !std::isfinite(outset);
        m_regroups = false;
        for (CanvasGroup* g : nodeInfo().groups) m_regroups = m_regroups || g->ignoreParentGroups;
        m_subtreeDrawBounds = m_ownBounds;
        if (outset > 0 && !m_drawUnbounded) {
            // The outset is in local units and the bounds in pixels: at scale 2 an outset of 4
            // adds 8 on each side, 16 to the width.
            Vector2 k{m_world.ax.Magnitude(), m_world.ay.Magnitude()};
            m_subtreeDrawBounds = {m_ownBounds.x - outset * k.x, m_ownBounds.y - outset * k.y,
                                   m_ownBounds.width + 2 * outset * k.x, m_ownBounds.height + 2 * outset * k.y};
        }
    }
    auto include = [&](const RectTransform* r) {
        if (!world) return;
        m_subtreeBounds = Union(m_subtreeBounds, r->m_subtreeBounds);
        m_subtreeDrawBounds = Union(m_subtreeDrawBounds, r->m_subtreeDrawBounds);
        m_drawUnbounded = m_drawUnbounded || r->m_drawUnbounded;
        m_regroups = m_regroups || r->m_regroups;
    };
    const auto& children = transform().children();
    if (children != m_childList) {
        // Most changes move, add or drop one child (a new damage number brought to the
        // front): the rectangles of the children that stay in step are taken over, not
        // looked up again.
        static std::vector<RectTransform*> rects;  // kept: the swap below passes buffers around
        rects.clear();
        size_t j = 0;
        for (Transform* c : children) {
            // From A, B, C to A, C, B: at C the old entry is B but the next is C, so B is skipped
            // and C's rectangle is reused. B comes last and is looked up again.
            if (j < m_childList.size() && m_childList[j] != c && j + 1 < m_childList.size() && m_childList[j + 1] == c)
                ++j;  // the old list's child here moved or went
            if (j < m_childList.size() && m_childList[j] == c) {
                rects.push_back(m_childRects[j++]);
                continue;
            }
            rects.push_back(Of(c->object()));
        }
        m_childList = children;
        m_childRects.swap(rects);
    }
    // A child without a rectangle passes this rectangle on to its own children. A pass
    // (with world placements) skips what is inactive (it is laid out when shown) and what
    // neither changed nor hangs under a change: its bounds from the last pass still hold.
    for (size_t i = 0; i < m_childList.size() && i < m_childRects.size(); ++i) {
        Transform* c = m_childList[i];
        Object* o = c->object();
        RectTransform* r = m_childRects[i];
        if (world && !o->activeSelf()) {
            // Clearing the flag forces a full layout once the child is shown, even if its own
            // values stay the same.
            if (r) r->m_laidOut = false;  // its parent may change while it is hidden
            continue;
        }
        if (!r) r = m_childRects[i] = Of(o);  // a rectangle may have come since
        if (r) {
            if (!world || changed || c->treeChanged() || !r->m_laidOut) r->LayoutWith(mine, world, changed);
            // Included even when the layout was skipped, since the parent's union was restarted
            // above.
            include(r);
        } else {
            // A plain object between rectangles: its own placement is not tracked, so what
            // hangs under it is computed whenever anything there changed.
            const bool all = !world || changed || c->treeChanged();
            World through;
            // The plain object's own move, turn and scale must still reach what hangs under it, so
            // its world is worked out here and passed on.
            if (world && all) through = world->Child(*c);
            for (Transform* g : c->children()) {
                if (world && !g->object()->activeSelf()) continue;
                if (RectTransform* rg = Of(g->object())) {
                    // Passes true because a rectangle's own stamp does not show that the plain
                    // object above it moved.
                    if (all || !rg->m_laidOut) rg->LayoutWith(mine, world ? &through : nullptr, true);
                    include(rg);
                }
            }
            // No LayoutWith runs for the plain object, so its mark is cleared here; otherwise its
            // branch would be computed in each pass.
            if (world && all) c->ClearTreeChanged();
        }
    }
}

// The order is bottom-left, top-left, top-right, bottom-right in the rectangle's own axes.
// ScreenCenter relies on 0 and 2 being opposite.
void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    Rect r = rect();
    if (Cached()) {
        Vector2 o{m_world.pos.x, m_world.pos.y};
        const Vector2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
        for (int i = 0; i < 4; ++i) out[i] = o + m_world.ax * local[i].x + m_world.ay * local[i].y;
        return;
    }
    // A rectangle not yet placed gets its position written here, before TransformPoint reads the
    // transform.
    SyncWith(Parent());
    const Vector2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) {
        Vector3 w = transform().TransformPoint({local[i].x, local[i].y, 0});
        out[i] = {w.x, w.y};
    }
}

Rect RectTransform::LaidOutScreenRect() const { return Cached() ? m_ownBounds : ScreenRect(); }

Rect RectTransform::ScreenRect() const {
    Vector2 c[4];
    GetScreenCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::CanvasRect() const {
    Rect r = ScreenRect();
    Canvas* c = rootCanvas();
    float s = c ? c->scaleFactor() : 1.0f;
    // Written this way to catch NaN as well as zero and negative factors. At factor 1.5, 300
    // pixels become 200 canvas units.
    if (!(s > 0)) s = 1;
    return {r.x / s, r.y / s, r.width / s, r.height / s};
}

// The middle of the diagonal is the rectangle's centre wherever the pivot lies, and also when it
// is turned.
Vector2 RectTransform::ScreenCenter() const {
    Vector2 c[4];
    GetScreenCorners(c);
    return (c[0] + c[2]) * 0.5f;
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2& local) const {
    if (Cached()) {
        // Solve screen = pos + ax * x + ay * y.
        const Vector2 a = m_world.ax, b = m_world.ay;
        float det = a.x * b.y - a.y * b.x;
        // The axes are parallel or have no length, as with a zero scale, so no single local point
        // answers. `local` is left as it was.
        if (std::fabs(det) < 1e-12f) return false;
        Vector2 d{screen.x - m_world.pos.x, screen.y - m_world.pos.y};
        // With ax (2, 0), ay (0, 2) and pos (100, 100), the screen point (120, 110) has d (20, 10)
        // and det 4, which gives local (10, 5).
        local = {(d.x * b.y - d.y * b.x) / det, (a.x * d.y - a.y * d.x) / det};
        return true;
    }
    SyncWith(Parent());
    Vector3 s = transform().lossyScale();
    if (std::fabs(s.x) < 1e-8f || std::fabs(s.y) < 1e-8f) return false;
    // Uses the transform's own z, so the screen point is taken at its depth before being turned
    // back to local space.
    Vector3 l = transform().InverseTransformPoint({screen.x, screen.y, transform().position().z});
    local = {l.x, l.y};
    return std::isfinite(l.x) && std::isfinite(l.y);
}

// Edges count as inside. A rectangle scaled to nothing contains no point, because the conversion
// fails first.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 l;
    if (!ScreenToLocal(screen, l)) return false;
    Rect r = rect();
    return l.x >= r.x && l.x <= r.x + r.width && l.y >= r.y && l.y <= r.y + r.height;
}

}  // namespace engine
