/*
 * Answers ray casts and overlap queries and sends trigger enter, stay and exit callbacks, all from
 * one shared state. Static colliders sit in a grid that is rebuilt whole when marked dirty, moving
 * ones in a second grid that is refiled one by one; both must be brought up to date before use.
 * Each step delivers the exits left by removed colliders, finds overlapping pairs, compares them
 * with the pairs kept from the step before, and only then runs the callbacks for this step. Query
 * stamps keep a collider that lies in several cells from being tested twice.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <memory_resource>
#include <unordered_map>

#include "engine/core/App.h"
#include "engine/core/Reused.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shapes.h"

namespace engine {
namespace {

// A uniform grid over the ground plane (x, z). Colliders spanning more than
// kMaxCellsPerCollider cells, or with bounds that are not finite, go to a side list that
// every query visits.
template <typename Id>
class Grid {
public:
    // 4096 cells is 64 by 64, or 512 units a side with the static grid's cells of 8.
    static constexpr long kMaxCellsPerCollider = 4096;
    struct Range {
        int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
        bool oversize = false;
        bool operator==(const Range&) const = default;
    };

    explicit Grid(float cell) : m_cell(cell) {}

    Range RangeOf(const Aabb& b) const {
        Range r;
        // Tested first because Cell clamps infinity but not NaN, and casting a NaN to int is
        // undefined.
        if (!Finite(b)) {
            r.oversize = true;
            return r;
        }
        r.x0 = Cell(b.min.x), r.x1 = Cell(b.max.x), r.z0 = Cell(b.min.z), r.z1 = Cell(b.max.z);
        // Cells are counted inclusively: x 0..63 and z 0..63 make 64 * 64 = 4096 and still fit,
        // one more column does not.
        r.oversize = (long)(r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) > kMaxCellsPerCollider;
        return r;
    }
    static bool Finite(const Aabb& b) {
        return std::isfinite(b.min.x) && std::isfinite(b.min.z) && std::isfinite(b.max.x) && std::isfinite(b.max.z) &&
               std::isfinite(b.min.y) && std::isfinite(b.max.y);
    }
    void Clear() {
        for (auto& [k, v] : m_cells) v.clear();
        m_oversize.clear();
        m_any = false;
    }
    // Files `id` under its bounds and grows the extent to cover them (the static grid).
    void Insert(Id id, const Aabb& b) {
        Range r = RangeOf(b);
        Insert(id, r);
        // Queries visit oversize entries regardless of the extent, so counting them would only
        // stretch the area to walk.
        if (!r.oversize) Grow(b);
    }
    void Insert(Id id, const Range& r) {
        if (r.oversize) {
            m_oversize.push_back(id);
            return;
        }
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z) m_cells[Key(x, z)].push_back(id);
    }
    // `r` must be the range the id was filed under, not its present one, or entries stay behind in
    // the old cells. Order within a cell is not kept, since the last entry fills the gap.
    void Erase(Id id, const Range& r) {
        auto drop = [id](std::vector<Id>& v) {
            auto it = std::find(v.begin(), v.end(), id);
            if (it == v.end()) return;
            *it = v.back();
            v.pop_back();
        };
        if (r.oversize) {
            drop(m_oversize);
            return;
        }
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z)
                if (auto it = m_cells.find(Key(x, z)); it != m_cells.end()) drop(it->second);
    }
    // The area queries look at (the moving grid sets it to what its colliders cover now).
    void SetExtent(const Aabb& e, bool any) {
        m_extent = e;
        m_any = any;
    }
    void Grow(const Aabb& b) {
        if (!m_any) m_extent = b;
        m_extent.min = {std::min(m_extent.min.x, b.min.x), std::min(m_extent.min.y, b.min.y), std::min(m_extent.min.z, b.min.z)};
        m_extent.max = {std::max(m_extent.max.x, b.max.x), std::max(m_extent.max.y, b.max.y), std::max(m_extent.max.z, b.max.z)};
        m_any = true;
    }
    // May call f several times for one id, once per shared cell, and for ids whose bounds miss
    // `b`; callers drop repeats with stamps and test the bounds themselves.
    template <typename F>
    void Query(const Aabb& b, F&& f) const {
        for (Id i : m_oversize) f(i);
        if (!m_any || !b.Intersects(m_extent)) return;
        // Clipping to the extent keeps a huge box from walking empty cells: a query from -1000 to
        // 1000 over colliders at 0..20 visits only cells 0 to 2 of size 8.
        int x0 = Cell(std::max(b.min.x, m_extent.min.x)), x1 = Cell(std::min(b.max.x, m_extent.max.x));
        int z0 = Cell(std::max(b.min.z, m_extent.min.z)), z1 = Cell(std::min(b.max.z, m_extent.max.z));
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z) {
                auto it = m_cells.find(Key(x, z));
                if (it != m_cells.end())
                    for (Id i : it->second) f(i);
            }
    }
    // Visits the cells along a ray (unit direction) in order; f(id) may lower `limit`, and
    // the walk stops once the next cell starts beyond it.
    template <typename F>
    void Ray(Vector3 o, Vector3 d, float& limit, F&& f) const {
        for (Id i : m_oversize) f(i);
        if (!m_any) return;
        // Clip the ray to the grid's extent on the ground plane.
        float t0 = 0, t1 = limit;
        const float lo[2] = {m_extent.min.x, m_extent.min.z}, hi[2] = {m_extent.max.x, m_extent.max.z};
        const float oo[2] = {o.x, o.z}, dd[2] = {d.x, d.z};
        for (int a = 0; a < 2; ++a) {
            if (std::fabs(dd[a]) < 1e-9f) {
                if (oo[a] < lo[a] || oo[a] > hi[a]) return;
                continue;
            }
            float ta = (lo[a] - oo[a]) / dd[a], tb = (hi[a] - oo[a]) / dd[a];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) return;
        }
        float px = o.x + d.x * t0, pz = o.z + d.z * t0;
        int x = Cell(px), z = Cell(pz);
        int stepX = d.x > 0 ? 1 : -1, stepZ = d.z > 0 ? 1 : -1;
        auto next = [&](float p, float dir, int c) {
            if (std::fabs(dir) < 1e-9f) return Physics::kInfinity;
            // With cells of 8, a ray at 3 in cell 0 moving by +1 meets the edge at 8 after 5;
            // moving by -1 it meets the edge at 0 after 3.
            float edge = (dir > 0 ? (c + 1) : c) * m_cell;
            return t0 + (edge - p) / dir;
        };
        float tx = next(px, d.x, x), tz = next(pz, d.z, z);
        float dtx = std::fabs(d.x) < 1e-9f ? Physics::kInfinity : m_cell / std::fabs(d.x);
        float dtz = std::fabs(d.z) < 1e-9f ? Physics::kInfinity : m_cell / std::fabs(d.z);
        float tCell = t0;
        for (int guard = 0; guard < 100000; ++guard) {
            if (tCell > std::min(limit, t1)) return;
            auto it = m_cells.find(Key(x, z));
            if (it != m_cells.end())
                for (Id i : it->second) f(i);
            if (tx < tz) {
                tCell = tx;
                tx += dtx;
                x += stepX;
            } else {
                tCell = tz;
                tz += dtz;
                z += stepZ;
            }
            // Reached by a vertical ray, which crosses no cell edge and stays in its one cell.
            if (tCell == Physics::kInfinity) return;
        }
    }

private:
    // The clamp keeps the result within int range. Floor, unlike a plain cast, keeps the two sides
    // of 0 apart: with cells of 8, -1 falls in cell -1 and 1 in cell 0.
    int Cell(float v) const { return (int)std::floor(std::clamp(v, -1e7f, 1e7f) / m_cell); }
    // Casting z to unsigned keeps its sign bits out of x's half: x 1 and z -1 give 0x1FFFFFFFF.
    static int64_t Key(int x, int z) { return ((int64_t)x << 32) ^ (uint32_t)z; }
    float m_cell;
    std::unordered_map<int64_t, std::vector<Id>> m_cells;
    std::vector<Id> m_oversize;
    Aabb m_extent;
    bool m_any = false;
};

// A contact open between two colliders, kept from step to step. Each side has its own `entered`
// flag, set when its enter is sent, so that an exit goes only to a side that had the enter. `seen`
// is the last step that found the overlap, and `order` is the contact's serial number, which fixes
// the order of callbacks.
struct Pair {
    Collider* a;  // lower id
    Collider* b;
    bool entered[2] = {false, false};
    uint32_t seen = 0;
    uint64_t order = 0;
};

struct PendingExit {
    Collider* receiver;  // its object gets the exit
    Collider* other;
};

// Events are sorted by these values, so exits go out before enters and enters before stays.
enum class EventKind { Exit, Enter, Stay };
struct Event {
    EventKind kind;
    uint64_t key;
    uint64_t order;
    int side;  // receiver: 0 = pair.a, 1 = pair.b
    Collider* receiver;
    Collider* other;
    bool entered;  // exits: whether the receiver got the enter
};

// `statics`, `staticShapes`, `staticStamp` and the ids in `grid` share one index, as do `moving`,
// `movingShapes` and `movingTrigger` within a step. The moving grid holds pointers instead, so
// reordering the list does not upset it.
struct State {
    std::vector<Collider*> moving;
    std::vector<Collider*> statics;
    std::vector<WorldShape> staticShapes;
    std::vector<uint32_t> staticStamp;  // last query that tested each static
    std::vector<WorldShape> movingShapes;
    std::vector<uint32_t> movingLive;  // indices into moving
    std::vector<uint8_t> movingTrigger;  // whether each is a trigger: only pairs with one meet
    Grid<uint32_t> grid{8.0f};         // statics by index, rebuilt when they change
    Grid<Collider*> movingGrid{4.0f};  // moving colliders, refiled when they move
    uint64_t syncedWrites = ~0ull;     // Transform::writes() at the last SyncMoving
    bool movingChanged = true;         // a moving collider came into play or changed shape
    bool staticDirty = true;
    // Contacts come and go every step: their nodes are kept in a pool for the next ones.
    std::pmr::unsynchronized_pool_resource pairPool;
    // Declared after the pool because members are destroyed in reverse order, and the map must not
    // outlive its memory.
    std::pmr::unordered_map<uint64_t, Pair> pairs{&pairPool};
    std::vector<PendingExit> pending;
    uint32_t step = 0;
    uint64_t pairOrder = 0;
    uint32_t queryStamp = 0;
    uint32_t layerMeets[Layers::kCount];
    State() { std::fill(std::begin(layerMeets), std::end(layerMeets), ~0u); }
};

State& S() {
    static State& s = *new State;  // outlives the objects destroyed at exit
    return s;
}

// The smaller id goes in the upper half, so ids 7 and 3 give the same key in either order: 3 << 32
// | 7.
uint64_t PairKey(const Collider* a, const Collider* b) {
    uint32_t x = a->id(), y = b->id();
    if (x > y) std::swap(x, y);
    return ((uint64_t)x << 32) | y;
}

bool Meets(int la, int lb) {
    if (la < 0 || la >= Layers::kCount || lb < 0 || lb >= Layers::kCount) return true;
    return (S().layerMeets[la] >> lb) & 1u;
}

bool ObjectCanReceive(const Collider* c) {
    const Object* o = c->object();
    return o && !o->IsDestroyed() && !o->IsDestroyPending() && o->activeInHierarchy();
}


// Sends one event to the receivers on one side. A callback may change either object, so the checks
// are repeated before each one. An exit goes out even when a collider is no longer live, since
// that is a usual reason for the exit, but the receiver's object must still be active.
void Deliver(EventKind kind, Collider* receiver, Collider* other) {
    // A copy: a callback may add components, which renews the collider's list.
    Reused<Behaviour*> reused;
    std::vector<Behaviour*>& list = *reused;
    const std::vector<Behaviour*>& receivers = receiver->ContactReceivers();
    list.assign(receivers.begin(), receivers.end());
    for (Behaviour* b : list) {
        if (!ObjectCanReceive(receiver)) return;
        if (kind != EventKind::Exit && !(receiver->IsLive() && other->IsLive())) return;
        if (!b->isActiveAndEnabled()) continue;
        switch (kind) {
            case EventKind::Enter:
                World::Call(b, "OnTriggerEnter", [b, other] { b->OnTriggerEnter(other); });
                break;
            case EventKind::Stay:
                World::Call(b, "OnTriggerStay", [b, other] { b->OnTriggerStay(other); });
                break;
            case EventKind::Exit:
                World::Call(b, "OnTriggerExit", [b, other] { b->OnTriggerExit(other); });
                break;
        }
    }
}

}  // namespace

const std::vector<Behaviour*>& Collider::ContactReceivers() const {
    const auto& comps = object()->components();
    if (m_receiversOf == comps.size()) return m_receivers;
    m_receiversOf = comps.size();
    m_receivers.clear();
    for (auto& c : comps)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !dynamic_cast<Collider*>(b)) m_receivers.push_back(b);
    return m_receivers;
}

namespace {
// Sends queued exits: all of them, or with `about` only those that concern a collider being
// forgotten. Exits that name it as the other side go out now, while the pointer still holds; those
// it would have received are dropped.
void FlushPending(const Collider* about = nullptr) {
    auto& st = S();
    if (st.pending.empty()) return;
    Reused<PendingExit> kept;
    std::vector<PendingExit>& now = *kept;
    if (!about) {
        // Emptying the queue first lets callbacks queue new exits without disturbing the loop
        // below; those wait for a later flush.
        now.swap(st.pending);
    } else {
        std::erase_if(st.pending, [&](const PendingExit& p) {
            if (p.receiver != about && p.other != about) return false;
            if (p.other == about) now.push_back(p);
            return true;
        });
    }
    for (auto& p : now)
        if (ObjectCanReceive(p.receiver)) Deliver(EventKind::Exit, p.receiver, p.other);
}

bool HitsTriggers(QueryTriggers q) {
    return q == QueryTriggers::Collide || (q == QueryTriggers::UseGlobal && Physics::queriesHitTriggers);
}

// A layer outside 0..31 has an empty mask and so passes no query.
bool Passes(const Collider* c, int mask, bool triggers) {
    return (triggers || !c->isTrigger()) && Layers::InMask(c->layer(), mask) && c->IsLive();
}

// Grid ids are indices into `statics`, which removal reorders, so every static is filed anew.
// Transforms of statics are not watched here: only registering, unregistering or ShapeChanged
// marks the grid dirty.
void RebuildStatics() {
    auto& st = S();
    if (!st.staticDirty) return;
    st.staticDirty = false;
    st.grid.Clear();
    st.staticShapes.resize(st.statics.size());
    st.staticStamp.assign(st.statics.size(), 0);
    for (uint32_t i = 0; i < st.statics.size(); ++i) {
        st.staticShapes[i] = st.statics[i]->ComputeWorldShape();
        st.grid.Insert(i, st.staticShapes[i].bounds);
    }
}

// Brings the moving colliders' cached shapes and grid cells up to date with their
// transforms: only those whose transform chain was written since are recomputed, and
// nothing at all when no transform was written.
void SyncMoving() {
    auto& st = S();
    uint64_t w = Transform::writes();
    if (w == st.syncedWrites && !st.movingChanged) return;
    st.syncedWrites = w;
    st.movingChanged = false;
    Aabb extent{};
    bool any = false;
    for (Collider* c : st.moving) {
        ColliderProxy& p = PhysicsWorld::Proxy(c);
        if (!p.valid || c->object()->transform().ChainStamp() > p.stamp) {
            p.shape = c->ComputeWorldShape();
            p.stamp = w;
            p.valid = true;
            auto r = st.movingGrid.RangeOf(p.shape.bounds);
            Grid<Collider*>::Range old{p.x0, p.x1, p.z0, p.z1, p.oversize};
            // A collider that moves within the same cells keeps its place in the grid; only its
            // shape and stamp change.
            if (!p.filed || !(r == old)) {
                if (p.filed) st.movingGrid.Erase(c, old);
                st.movingGrid.Insert(c, r);
                p.filed = true;
                p.x0 = r.x0, p.x1 = r.x1, p.z0 = r.z0, p.z1 = r.z1, p.oversize = r.oversize;
            }
        }
        // Colliders that did not move count too, since the extent is built anew here and may
        // shrink. Oversize ones are visited regardless of it.
        if (p.oversize) continue;
        const Aabb& b = p.shape.bounds;
        if (!any) extent = b;
        extent.min = {std::min(extent.min.x, b.min.x), std::min(extent.min.y, b.min.y), std::min(extent.min.z, b.min.z)};
        extent.max = {std::max(extent.max.x, b.max.x), std::max(extent.max.y, b.max.y), std::max(extent.max.z, b.max.z)};
        any = true;
    }
    st.movingGrid.SetExtent(extent, any);
}

void Unfile(Collider* c) {
    ColliderProxy& p = PhysicsWorld::Proxy(c);
    if (p.filed) S().movingGrid.Erase(c, {p.x0, p.x1, p.z0, p.z1, p.oversize});
    p.filed = false;
    p.valid = false;
}

// Calls f(collider, shape) for every collider in play that may touch `b`.
template <typename F>
void ForCandidates(const Aabb& b, F&& f) {
    auto& st = S();
    RebuildStatics();
    SyncMoving();
    uint32_t stamp = ++st.queryStamp;
    st.grid.Query(b, [&](uint32_t i) {
        if (st.staticStamp[i] == stamp) return;
        st.staticStamp[i] = stamp;
        if (st.staticShapes[i].bounds.Intersects(b)) f(st.statics[i], st.staticShapes[i]);
    });
    st.movingGrid.Query(b, [&](Collider* c) {
        ColliderProxy& p = PhysicsWorld::Proxy(c);
        if (p.seen == stamp) return;
        p.seen = stamp;
        if (c->IsLive() && p.shape.bounds.Intersects(b)) f(c, p.shape);
    });
}

struct RayTest {
    Vector3 o, d;
    float maxDist;
    int mask;
    bool triggers;
};

// Calls f(collider, distance, normal) for each hit within `limit`. If f lowers `limit`, both grid
// walks and the shape tests grow shorter; statics go first, so a wall already hit spares the
// moving colliders far behind it. If f leaves it alone, it gets all hits, not sorted by distance.
template <typename F>
void ForRayHits(const RayTest& r, float& limit, F&& f) {
    auto& st = S();
    RebuildStatics();
    uint32_t stamp = ++st.queryStamp;
    auto test = [&](Collider* c, const WorldShape& w) {
        if (!Passes(c, r.mask, r.triggers)) return;
        float t;
        Vector3 n;
        if (shapes::Ray(w, r.o, r.d, limit, t, n)) f(c, t, n);
    };
    st.grid.Ray(r.o, r.d, limit, [&](uint32_t i) {
        if (st.staticStamp[i] == stamp) return;
        st.staticStamp[i] = stamp;
        test(st.statics[i], st.staticShapes[i]);
    });
    SyncMoving();
    st.movingGrid.Ray(r.o, r.d, limit, [&](Collider* c) {
        ColliderProxy& p = PhysicsWorld::Proxy(c);
        if (p.seen == stamp) return;
        p.seen = stamp;
        test(c, p.shape);
    });
}

}  // namespace

// ---- registry ----

void PhysicsWorld::Register(Collider* c) {
    auto& st = S();
    if (c->m_registered) return;
    auto& list = c->m_static ? st.statics : st.moving;
    c->m_slot = list.size();
    list.push_back(c);
    c->m_registered = true;
    if (c->m_static) {
        st.staticDirty = true;
    } else {
        // A fresh proxy is neither valid nor filed, so SyncMoving takes the shape and files it.
        // The old grid entry must be gone by now, which Unregister sees to.
        c->m_proxy = {};
        st.movingChanged = true;
    }
}

void PhysicsWorld::Unregister(Collider* c) {
    auto& st = S();
    if (!c->m_registered) return;
    auto& list = c->m_static ? st.statics : st.moving;
    size_t i = c->m_slot;
    if (i < list.size() && list[i] == c) {
        // The last entry takes the freed slot and learns its new index; if `c` is itself the last,
        // it is written over itself and popped.
        list[i] = list.back();
        list[i]->m_slot = i;
        list.pop_back();
    }
    c->m_registered = false;
    if (c->m_static) st.staticDirty = true;
    else Unfile(c);
    // Its contacts end; each side that got the enter hears of it at the next step.
    Reused<std::pair<uint64_t, Pair>> kept;
    std::vector<std::pair<uint64_t, Pair>>& ended = *kept;
    for (auto it = st.pairs.begin(); it != st.pairs.end();) {
        if (it->second.a == c || it->second.b == c) {
            ended.emplace_back(it->first, it->second);
            it = st.pairs.erase(it);
        } else {
            ++it;
        }
    }
    // The map has no fixed order, so this makes the exits go out in the order the contacts began.
    std::sort(ended.begin(), ended.end(), [](auto& x, auto& y) { return x.second.order < y.second.order; });
    for (auto& [k, p] : ended) {
        if (p.entered[0]) st.pending.push_back({p.a, p.b});
        if (p.entered[1]) st.pending.push_back({p.b, p.a});
    }
}

// Ends a collider's contacts before its memory goes: Unregister queues the exits, and the flush
// delivers or drops those that name it, so no queued exit keeps a pointer to it.
void PhysicsWorld::Forget(Collider* c) {
    Unregister(c);
    FlushPending(c);
}

void PhysicsWorld::ShapeChanged(Collider* c) {
    if (c->m_static) {
        S().staticDirty = true;
    } else {
        // `filed` stays set, so SyncMoving can still take the collider out of its old cells.
        c->m_proxy.valid = false;
        S().movingChanged = true;
    }
}

// ---- queries ----

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggers q) {
    Vector3 d = direction.Normalized();
    if (d.SqrMagnitude() < 0.5f || !(maxDistance >= 0)) return false;
    float limit = std::min(maxDistance, 1e6f);
    RayTest r{origin, d, limit, layerMask, HitsTriggers(q)};
    bool any = false;
    ForRayHits(r, limit, [&](Collider* c, float t, Vector3 n) {
        // `hit` is the caller's and may hold an old distance, so it counts only once `any` is set.
        // On a tie the first one visited stays.
        if (any && t >= hit.distance) return;
        any = true;
        hit.collider = c;
        hit.distance = t;
        hit.normal = n;
        hit.point = origin + d * t;
        limit = t;
    });
    return any;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggers q) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggers q) {
    RaycastHit h;
    return Raycast(origin, direction, h, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggers q) {
    std::vector<RaycastHit> out;
    Vector3 d = direction.Normalized();
    if (d.SqrMagnitude() < 0.5f || !(maxDistance >= 0)) return out;
    float limit = std::min(maxDistance, 1e6f);
    RayTest r{origin, d, limit, layerMask, HitsTriggers(q)};
    // `limit` is left alone, or colliders behind the first hit would be cut off.
    ForRayHits(r, limit, [&](Collider* c, float t, Vector3 n) {
        RaycastHit h;
        h.collider = c;
        h.distance = t;
        h.normal = n;
        h.point = origin + d * t;
        out.push_back(h);
    });
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggers q) {
    std::vector<Collider*> out;
    if (!(radius >= 0) || !std::isfinite(radius)) return out;
    WorldShape s = shapes::MakeSphere(center, radius);
    bool triggers = HitsTriggers(q);
    ForCandidates(s.bounds, [&](Collider* c, const WorldShape& w) {
        if (Passes(c, layerMask, triggers) && shapes::Overlap(s, w)) out.push_back(c);
    });
    return out;
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, int layerMask,
                                           QueryTriggers q) {
    std::vector<Collider*> out;
    Vector3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    if (!std::isfinite(h.x) || !std::isfinite(h.y) || !std::isfinite(h.z)) return out;
    WorldShape s = shapes::MakeBox(center, h, rotation.Normalized());
    bool triggers = HitsTriggers(q);
    ForCandidates(s.bounds, [&](Collider* c, const WorldShape& w) {
        if (Passes(c, layerMask, triggers) && shapes::Overlap(s, w)) out.push_back(c);
    });
    return out;
}

// Both rows change, so the order of the layers does not matter: ignoring 8 and 9 clears bit 9 of
// row 8 and bit 8 of row 9. A contact already open between them is not found at the next step and
// ends there. Ray casts and overlaps do not look at this table.
void Physics::IgnoreLayerCollision(int l1, int l2, bool ignore) {
    if (l1 < 0 || l1 >= Layers::kCount || l2 < 0 || l2 >= Layers::kCount) return;
    auto& m = S().layerMeets;
    if (ignore) {
        m[l1] &= ~(1u << l2);
        m[l2] &= ~(1u << l1);
    } else {
        m[l1] |= 1u << l2;
        m[l2] |= 1u << l1;
    }
}

bool Physics::GetIgnoreLayerCollision(int l1, int l2) { return !Meets(l1, l2); }

size_t Physics::ColliderCount() { return S().moving.size() + S().statics.size(); }
size_t Physics::ContactCount() { return S().pairs.size(); }

// Drops contacts and queued exits without any callback. Colliders stay registered, so those still
// overlapping get a new enter at the next step.
void Physics::Reset() {
    auto& st = S();
    st.pairs.clear();
    st.pending.clear();
    std::fill(std::begin(st.layerMeets), std::end(st.layerMeets), ~0u);
    queriesHitTriggers = true;
}

void Physics::Install() { App::AddHook(FramePhase::FixedStep, [] { Step(); }); }

// ---- the step ----

void Physics::Step() {
    auto& st = S();
    ++st.step;
    // Runs first because its callbacks may move or remove colliders, which the rebuild and sync
    // below then take in.
    FlushPending();
    RebuildStatics();
    SyncMoving();

    // Shapes of the moving colliders in play, and their order along x for the sweep.
    st.movingShapes.resize(st.moving.size());
    st.movingTrigger.resize(st.moving.size());
    st.movingLive.clear();
    for (uint32_t i = 0; i < st.moving.size(); ++i) {
        // Entries of colliders that are not live keep old data, so the arrays may be read only
        // through the indices in `movingLive`.
        if (!st.moving[i]->IsLive()) continue;
        st.movingShapes[i] = PhysicsWorld::Proxy(st.moving[i]).shape;
        st.movingTrigger[i] = st.moving[i]->isTrigger();
        st.movingLive.push_back(i);
    }
    std::sort(st.movingLive.begin(), st.movingLive.end(),
              [&](uint32_t a, uint32_t b) { return st.movingShapes[a].bounds.min.x < st.movingShapes[b].bounds.min.x; });

    Reused<Event> reusedEvents;
    std::vector<Event>& events = *reusedEvents;
    // Records one overlap: opens the pair or marks it seen, and queues an event for each side. No
    // callback runs yet, so lists and shapes hold still until the search is over. The lower id is
    // side 0, which keeps each `entered` flag with its collider whichever way round the search
    // meets them.
    auto found = [&](Collider* a, const WorldShape& wa, Collider* b, const WorldShape& wb) {
        if (!a->isTrigger() && !b->isTrigger()) return;
        if (!Meets(a->layer(), b->layer())) return;
        if (!shapes::Overlap(wa, wb)) return;
        uint64_t key = PairKey(a, b);
        auto it = st.pairs.find(key);
        if (it == st.pairs.end()) {
            Pair p;
            p.a = a->id() < b->id() ? a : b;
            p.b = p.a == a ? b : a;
            p.seen = st.step;
            p.order = ++st.pairOrder;
            st.pairs.emplace(key, p);
            events.push_back({EventKind::Enter, key, p.order, 0, p.a, p.b, false});
            events.push_back({EventKind::Enter, key, p.order, 1, p.b, p.a, false});
        } else if (it->second.seen != st.step) {
            Pair& p = it->second;
            p.seen = st.step;
            events.push_back({EventKind::Stay, key, p.order, 0, p.a, p.b, false});
            events.push_back({EventKind::Stay, key, p.order, 1, p.b, p.a, false});
        }
    };

    // Moving against moving: sweep along x.
    for (size_t i = 0; i < st.movingLive.size(); ++i) {
        uint32_t ia = st.movingLive[i];
        const WorldShape& wa = st.movingShapes[ia];
        for (size_t j = i + 1; j < st.movingLive.size(); ++j) {
            uint32_t ib = st.movingLive[j];
            const WorldShape& wb = st.movingShapes[ib];
            // Starts only grow from here, so the rest lie beyond too: if `wa` spans 0 to 2, starts
            // of 1, 3 and 5 end the loop at 3.
            if (wb.bounds.min.x > wa.bounds.max.x) break;
            if ((st.movingTrigger[ia] || st.movingTrigger[ib]) && wa.bounds.Intersects(wb.bounds))
                found(st.moving[ia], wa, st.moving[ib], wb);
        }
    }
    // Moving against static: the grid.
    for (uint32_t ia : st.movingLive) {
        Collider* a = st.moving[ia];
        const WorldShape& wa = st.movingShapes[ia];
        uint32_t stamp = ++st.queryStamp;
        st.grid.Query(wa.bounds, [&](uint32_t is) {
            Collider* b = st.statics[is];
            if (st.staticStamp[is] == stamp) return;
            st.staticStamp[is] = stamp;
            if (!b->IsLive() || !(a->isTrigger() || b->isTrigger())) return;
            if (st.staticShapes[is].bounds.Intersects(wa.bounds)) found(a, wa, b, st.staticShapes[is]);
        });
    }
    // Contacts not found again have ended.
    for (auto it = st.pairs.begin(); it != st.pairs.end();) {
        if (it->second.seen == st.step) {
            ++it;
            continue;
        }
        Pair& p = it->second;
        // `entered` is copied into the event because the pair is erased right after.
        events.push_back({EventKind::Exit, it->first, p.order, 0, p.a, p.b, p.entered[0]});
        events.push_back({EventKind::Exit, it->first, p.order, 1, p.b, p.a, p.entered[1]});
        it = st.pairs.erase(it);
    }

    // Kind, contact and side together are unique, so the result depends neither on the map's order
    // nor on a stable sort.
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        if (x.kind != y.kind) return (int)x.kind < (int)y.kind;
        if (x.order != y.order) return x.order < y.order;
        return x.side < y.side;
    });

    // Callbacks may enable, disable, move and destroy anything: every event is checked
    // against the contact's current state just before it is sent.
    for (const Event& e : events) {
        if (e.kind == EventKind::Exit) {
            if (e.entered && ObjectCanReceive(e.receiver)) Deliver(EventKind::Exit, e.receiver, e.other);
            continue;
        }
        auto it = st.pairs.find(e.key);
        if (it == st.pairs.end()) continue;  // ended by a callback of this step
        if (!e.receiver->IsLive() || !e.other->IsLive()) continue;
        bool& entered = it->second.entered[e.side];
        // If the enter was held back earlier because a side was not live, the first stay that can
        // be sent goes out as the enter.
        EventKind kind = entered ? e.kind : EventKind::Enter;
        // Set before the callbacks: one may unregister a collider, which reads this flag to decide
        // whether an exit is due and then erases the pair that the reference points into.
        entered = true;
        Deliver(kind, e.receiver, e.other);
    }
}

namespace {
// Each test case starts from this as a fresh process has it (engine/core/Statics.h).
const bool kFreshStatics = (Statics::OnReset(&Physics::Reset), true);
}  // namespace

}  // namespace engine
