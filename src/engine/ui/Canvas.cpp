/*
 * Keeps the list of enabled canvases, lays them out against the window and combines the settings
 * of nested groups. LayoutAll works on root canvases alone; each root centres and scales itself,
 * then passes its size down to the rectangles below. Whether a canvas is a root depends on its
 * enabled ancestors, so it is worked out again before layout and before layers are listed. Change
 * stamps and tree marks let a still canvas skip the pass. Group queries walk from an object to its
 * ancestors when asked and cache no result.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Window.h"
#include "engine/ui/LiveList.h"

namespace engine {
namespace {
// Left to the process's end: objects may outlive this file's statics at exit.
std::vector<Canvas*>& g_canvases = *new std::vector<Canvas*>;
unsigned long g_seq = 0;

// The canvas code reads size and layout state from the rectangle, so an object without one gets it
// here.
RectTransform* EnsureRect(Object* o) {
    if (auto* r = RectTransform::Of(o)) return r;
    return o->AddComponent<RectTransform>();
}
}  // namespace

Canvas::~Canvas() {
    std::erase(g_canvases, this);
}

void Canvas::OnEnable() {
    // Taken anew on each enabling, so a canvas switched off and on moves above others of equal
    // sort order.
    m_seq = ++g_seq;
    g_canvases.push_back(this);
    EnsureRect(object())->m_canvas = this;
    RectTransform::Of(object())->MarkChanged();
    UpdateRoot();
    // Laid out at once, so a new root has its place and scale before the next LayoutAll.
    if (m_isRoot) Layout();
}

void Canvas::OnDisable() {
    std::erase(g_canvases, this);
    // The back pointer is cleared only if it still names this canvas.
    if (auto* r = RectTransform::Of(object()); r && r->m_canvas == this) {
        r->m_canvas = nullptr;
        r->MarkChanged();
    }
}

// Starts at the parent, so a canvas does not count itself. Disabled canvases on the way are passed
// over, so a nested canvas becomes a root when those above it are off.
void Canvas::UpdateRoot() {
    m_isRoot = true;
    for (Transform* p = transform().parent(); p; p = p->parent()) {
        auto* c = p->object()->GetComponent<Canvas>();
        if (c && c->isActiveAndEnabled()) {
            m_isRoot = false;
            return;
        }
    }
}

float Canvas::scaleFactor() const {
    if (!m_isRoot) {
        RectTransform* r = RectTransform::Of(object());
        Canvas* root = r ? r->rootCanvas() : nullptr;
        // A nested canvas uses its root's factor and ignores a scaler of its own. The comparison
        // with this prevents endless recursion if the rectangle names this canvas as root.
        return root && root != this ? root->scaleFactor() : 1.0f;
    }
    auto* s = object()->GetComponent<CanvasScaler>();
    if (!s || !s->enabled()) return 1;
    return s->ScaleFactor(Window::width(), Window::height());
}

Vector2 Canvas::size() const {
    if (!m_isRoot) {
        RectTransform* r = RectTransform::Of(object());
        return r ? r->SizeWith(r->Parent()) : Vector2{};
    }
    // A 3840 by 2160 window at factor 2 gives 1920 by 1080 units.
    float s = scaleFactor();
    return {(float)Window::width() / s, (float)Window::height() / s};
}

const Canvas* Canvas::layer() const {
    if (m_isRoot || overrideSorting) return this;
    for (Transform* p = transform().parent(); p; p = p->parent()) {
        auto* c = p->object()->GetComponent<Canvas>();
        if (c && c->isActiveAndEnabled() && (c->m_isRoot || c->overrideSorting)) return c;
    }
    return this;
}

int Canvas::effectiveSortOrder() const { return layer()->m_sortOrder; }

void Canvas::Layout() {
    UpdateRoot();
    RectTransform* r = EnsureRect(object());
    r->m_canvas = this;
    if (!m_isRoot) {
        r->LayoutSubtree();
        return;
    }
    float s = scaleFactor();
    Vector3 lp = transform().localPosition();
    // Root canvases keep z: depth has no meaning for screen layers.
    Vector3 centre{(float)Window::width() * 0.5f, (float)Window::height() * 0.5f, lp.z};
    // The centre is in world space, while the position written below is local, so a root under a
    // parent needs the conversion.
    if (Transform* p = transform().parent()) centre = p->InverseTransformPoint(centre);
    // Written only when they differ, so a still canvas leaves its write stamp alone and the
    // pass lays out only what changed under it.
    if (!(transform().localPosition() == centre)) transform().SetLocalPosition(centre);
    if (!(transform().localRotation() == Quaternion::Identity())) transform().SetLocalRotation(Quaternion::Identity());
    if (!(transform().localScale() == Vector3{s, s, 1})) transform().SetLocalScale({s, s, 1});
    Vector2 sz = size();
    // Own changes only: marked dirty, not yet laid out, a write on the transform chain since the
    // last pass, or a new size. Changes further down are seen through treeChanged().
    bool changed = r->m_layoutDirty || !r->m_laidOut || transform().ChainStamp() > r->m_laidOutAt ||
                   !(sz == r->m_cachedSize);
    r->m_hasWritten = true;
    // Nothing changed on it or under it: the whole canvas stands as laid out.
    if (!changed && !transform().treeChanged()) return;
    ++RectTransform::s_visits;
    if (changed) {
        r->m_world = RectTransform::World::Of(transform());
        r->m_cachedSize = sz;
        r->m_layoutDirty = false;
        // Recorded after the transform writes above, so the next pass does not take them for new
        // changes.
        r->m_laidOutAt = Transform::writes();
    }
    // With changed false, the pass is here just for something below, and the children are told
    // that the root itself stands.
    r->LayoutChildren({r->m_cachedSize, {0.5f, 0.5f}}, &r->m_world, changed);
    r->m_laidOut = true;
    // Cleared last; otherwise the early return above would not be reached on the next still frame.
    transform().ClearTreeChanged();
}

std::vector<Canvas*> Canvas::Layers() {
    std::vector<Canvas*> out;
    Layers(out);
    return out;
}

void Canvas::Layers(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : g_canvases) {
        // Refreshed here because a canvas may have been reparented, or one above it switched,
        // since the last layout.
        c->UpdateRoot();
        if (c->m_isRoot || c->overrideSorting) out.push_back(c);
    }
    // Sort order, then enable order (unique): a plain sort gives the one order and, unlike
    // a stable sort, needs no buffer.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->m_sortOrder != b->m_sortOrder) return a->m_sortOrder < b->m_sortOrder;
        return a->m_seq < b->m_seq;
    });
}

// This is the live list, so enabling or disabling a canvas during a walk alters it.
const std::vector<Canvas*>& Canvas::All() { return g_canvases; }

void Canvas::LayoutAll() {
    // By index: laying out adds no canvas, but a fault must not walk a reallocated list.
    for (size_t i = 0; i < g_canvases.size(); ++i) {
        Canvas* c = g_canvases[i];
        c->UpdateRoot();
        if (c->m_isRoot) c->Layout();
    }
}

// --- scaler ---------------------------------------------------------------------------

float CanvasScaler::ScaleFactorFor(int w, int h, Vector2 ref, float match) {
    // Written as "not greater than zero" so that a NaN reference is caught too; the logarithms
    // need positive ratios.
    if (w <= 0 || h <= 0 || !(ref.x > 0) || !(ref.y > 0)) return 1;
    match = std::clamp(std::isfinite(match) ? match : 0.0f, 0.0f, 1.0f);
    // Blending logarithms weighs doubling and halving equally. A 3840 by 1080 window against 1920
    // by 1080 gives 1 and 0: match 0 yields 2, match 1 yields 1, and 0.5 yields about 1.414.
    float lw = std::log2((float)w / ref.x), lh = std::log2((float)h / ref.y);
    return std::exp2(lw + (lh - lw) * match);
}

float CanvasScaler::MatchForAspect(int w, int h, float threshold) {
    if (h <= 0) return 0;
    // 1024 by 768 is about 1.33 and matches the width at the default threshold; 1920 by 1080 is
    // about 1.78 and matches the height.
    return (float)w / (float)h < threshold ? 0.0f : 1.0f;
}

// --- groups ---------------------------------------------------------------------------

namespace {
// Visits enabled groups from the object upwards until the visitor returns false. A group that
// ignores its parents is itself visited before the walk ends. A null object visits nothing, so
// callers keep their starting value.
template <typename F>
void WalkGroups(const Object* obj, F&& f) {
    for (const Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
        // A rectangle keeps its groups: no type check per component per frame (widgets ask
        // this every frame for their tint).
        if (const RectTransform* r = RectTransform::Of(t->object())) {
            for (CanvasGroup* g : r->nodeInfo().groups) {
                if (!g->isActiveAndEnabled()) continue;
                if (!f(*g)) return;
                if (g->ignoreParentGroups) return;
            }
            continue;
        }
        // Objects without a rectangle have no kept group list, so their components are checked one
        // by one.
        for (auto& c : t->object()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            if (!f(*g)) return;
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

namespace {
LiveList<CanvasGroup>& g_liveGroups = *new LiveList<CanvasGroup>;  // left to the process's end
}  // namespace

void CanvasGroup::OnEnable() {
    g_liveGroups.Add(this, m_liveSlot);
    // Matches the present setting, so MarkChangedRegroups reacts just to later changes.
    m_regroupSeen = ignoreParentGroups;
    transform().MarkTreeChanged();
}

void CanvasGroup::OnDisable() { g_liveGroups.Remove(this, m_liveSlot, &CanvasGroup::m_liveSlot); }

// Takes the group off the live list, which would otherwise keep a pointer to a destroyed object.
CanvasGroup::~CanvasGroup() { OnDisable(); }

// ignoreParentGroups is a plain public field with no setter to report a write, so changes are
// found by comparing with the value last seen.
void CanvasGroup::MarkChangedRegroups() {
    for (CanvasGroup* g : g_liveGroups.items()) {
        if (g->ignoreParentGroups == g->m_regroupSeen) continue;
        g->m_regroupSeen = g->ignoreParentGroups;
        g->transform().MarkTreeChanged();
    }
}

float CanvasGroup::AlphaOf(const Object* obj) {
    float a = 1;
    WalkGroups(obj, [&](const CanvasGroup& g) {
        // Clamped per group, so an alpha of 1.5 cannot make up for a faded parent: 0.5 under 0.8
        // gives 0.4.
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableOf(const Object* obj) {
    bool ok = true;
    // The assignment is also the visitor's answer, so the first group that says no ends the walk
    // with false.
    WalkGroups(obj, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsOf(const Object* obj) {
    bool ok = true;
    WalkGroups(obj, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
