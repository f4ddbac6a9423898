/*
 * Steers agents over the navigation mesh, keeping them out of each other's way. Enabled agents
 * enlist in one shared crowd, and a hook in each frame's Animate phase runs its step over all of
 * them. SetDestination plans a corridor of polygons; the step then finds neighbours, derives a
 * wished velocity, bends it for avoidance, limits its change, separates overlaps and slides each
 * agent along the surface. These passes each run over the whole crowd before the next begins, as
 * later ones read what earlier ones left on other agents. The agent's own position leads and the
 * transform is written from it, unless something else moved the transform.
 */
#include "engine/nav/NavMeshAgent.h"

#include <recastnavigation/DetourLocalBoundary.h>
#include <recastnavigation/DetourObstacleAvoidance.h>
#include <recastnavigation/DetourPathCorridor.h>
#include <recastnavigation/DetourProximityGrid.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Reused.h"
#include "engine/core/Time.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NeighbourGrid.h"

namespace engine {

using nav::F;
using nav::V;

namespace {
// Steering looks this many corners ahead, so braking and arrival begin only once the path's end is
// among them.
constexpr int kMaxCorners = 4;
constexpr int kMaxNeighbours = 6;
// Part of an overlap removed in one pass; staying below 1 lets the repeated passes settle instead
// of swinging back and forth.
constexpr float kCollisionResolve = 0.7f;
constexpr float kTopologyInterval = 0.5f;  // seconds between local replans of a long path
// In a crowd this large, an agent whose wish has not changed keeps its avoided velocity for a
// step instead of sampling again: half the sampling, a step's delay in answering its neighbours.
constexpr size_t kSliceFrom = 48;

// Drops the height, as steering and distances between agents are worked out on the ground plane.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
float Dist2D(Vector3 a, Vector3 b) { return Flat(a - b).Magnitude(); }
}  // namespace

// An agent's Detour side. The corridor begins at the polygon the agent stands on, and its
// references belong to the mesh of the stored generation.
struct NavMeshAgent::Impl {
    dtPathCorridor corridor;
    dtLocalBoundary boundary;
    uint32_t generation = 0;
    bool onMesh = false;
    float corners[kMaxCorners * 3];
    unsigned char cornerFlags[kMaxCorners];
    dtPolyRef cornerPolys[kMaxCorners];
    int ncorners = 0;
    Vector3 npos, nvel, disp;
    // Indices into Crowd::live, which is refilled each step, so they mean nothing once the step is
    // over.
    int neighbours[kMaxNeighbours];
    int nneighbours = 0;
    float topologyTime = 0;
    Vector3 avoidedFor, avoided;  // the last sampled wish and the velocity chosen for it
    bool sampleNext = true;
    // Reserves room for as many polygons as Replan can find; the corridor must be initialised
    // before its first reset.
    Impl() { corridor.init(nav::kMaxPathPolys); }
};

// State shared by the agents: agents lists the enabled ones, live those on the mesh in the current
// step. spots runs parallel to live, index by index.
struct Crowd {
    std::vector<NavMeshAgent*> agents;
    nav::NeighbourGrid cells;
    std::vector<nav::Spot> spots;
    dtProximityGrid* grid = nullptr;
    dtObstacleAvoidanceQuery* avoid = nullptr;
    dtObstacleAvoidanceParams params{};
    std::vector<NavMeshAgent*> live;
    int gridCapacity = 0;
    float gridCell = 0;

    Crowd() {
        grid = dtAllocProximityGrid();
        avoid = dtAllocObstacleAvoidanceQuery();
        // Room for as many circles as an agent has neighbours, and for 8 wall segments, the number
        // a dtLocalBoundary holds.
        avoid->init(kMaxNeighbours, 8);
        params.velBias = 0.4f;
        params.weightDesVel = 2.0f;
        params.weightCurVel = 0.75f;
        params.weightSide = 0.75f;
        params.weightToi = 2.5f;
        params.horizTime = 2.5f;
        params.gridSize = 33;
        // Sets the price of avoidance: 5 directions on 2 rings plus the centre make at most 11
        // candidate velocities a round, and 3 rounds make 33.
        params.adaptiveDivs = 5;
        params.adaptiveRings = 2;
        params.adaptiveDepth = 3;
    }
    ~Crowd() {
        dtFreeProximityGrid(grid);
        dtFreeObstacleAvoidanceQuery(avoid);
    }
    static Crowd& Get() {
        static Crowd& c = *new Crowd;  // outlives the agents destroyed at exit
        return c;
    }
    void Step(float dt);
};

namespace {
// Looked up at each use, because areaMask may change and a rebuild of the mesh throws the old
// filters away.
const dtQueryFilter* FilterOf(const NavMeshAgent* a) { return nav::Filter(a->areaMask); }
}  // namespace

NavMeshAgent::NavMeshAgent() : m_impl(std::make_unique<Impl>()) {}

// Removes the agent if it is still listed. After OnDisable m_slot is stale and may name another
// agent's place, hence the test that the slot really holds this one.
NavMeshAgent::~NavMeshAgent() {
    auto& c = Crowd::Get();
    if (m_slot < c.agents.size() && c.agents[m_slot] == this) {
        // The last agent fills the gap and learns its new slot. Removal takes constant time but
        // changes the order of the list.
        c.agents[m_slot] = c.agents.back();
        c.agents[m_slot]->m_slot = m_slot;
        c.agents.pop_back();
    }
}

void NavMeshAgent::OnEnable() {
    auto& c = Crowd::Get();
    m_slot = c.agents.size();
    c.agents.push_back(this);
    m_velocity = m_desiredVelocity = {};
    m_stopped = false;
    // The transform stands baseOffset above the mesh point, so the offset is taken off before the
    // search and added again when writing.
    Place(transform().position() - Vector3{0, baseOffset, 0}, false);
}

void NavMeshAgent::OnDisable() {
    auto& c = Crowd::Get();
    if (m_slot < c.agents.size() && c.agents[m_slot] == this) {
        c.agents[m_slot] = c.agents.back();
        c.agents[m_slot]->m_slot = m_slot;
        c.agents.pop_back();
    }
    // Must come before onMesh is cleared, as ResetPath shortens the corridor only for an agent on
    // the mesh.
    ResetPath();
    m_velocity = m_desiredVelocity = {};
    m_impl->onMesh = false;
}

// The generation is compared because a rebuilt mesh makes the corridor's references worthless,
// even though onMesh is still set until the next step.
bool NavMeshAgent::isOnNavMesh() const {
    return isActiveAndEnabled() && m_impl->onMesh && m_impl->generation == NavMesh::generation() && NavMesh::IsReady();
}

// Snaps the agent to the mesh near pos and starts a corridor of one polygon there. With keepPath
// it plans again to the old destination; the result tells only whether a place was found, not
// whether that plan succeeded.
bool NavMeshAgent::Place(Vector3 pos, bool keepPath) {
    Impl& im = *m_impl;
    im.onMesh = false;
    // Noted even if the search below fails, so Step does not search again each frame for an agent
    // that has no mesh nearby.
    im.generation = NavMesh::generation();
    // The boundary holds walls and polygons of the old place; resetting it makes the next
    // avoidance gather them anew.
    im.boundary.reset();
    dtPolyRef ref;
    Vector3 p;
    if (!NavMesh::IsReady() || !nav::FindPoly(pos, FilterOf(this), ref, p)) {
        m_hasPath = false;
        m_status = NavMeshPathStatus::PathInvalid;
        return false;
    }
    im.onMesh = true;
    im.corridor.reset(ref, F(p));
    im.ncorners = 0;
    m_position = p;
    m_steeringTarget = p;
    if (updatePosition) {
        // Remembers what was written, so Step can tell its own move from one made by other code.
        m_written = p + Vector3{0, baseOffset, 0};
        transform().SetPosition(m_written);
    }
    if (keepPath && m_hasPath) Replan();
    else {
        m_hasPath = false;
        m_status = NavMeshPathStatus::PathInvalid;
    }
    return true;
}

// Stops the agent and drops its path, whether or not the warp succeeds.
bool NavMeshAgent::Warp(Vector3 pos) {
    if (!isActiveAndEnabled()) {
        LogWarning("Warp on a disabled navigation agent of " + object()->Path());
        return false;
    }
    // A failed Place takes the agent off the mesh, so going back needs the old position and a
    // second Place.
    Vector3 oldPos = m_position;
    bool wasOn = m_impl->onMesh;
    m_velocity = m_desiredVelocity = {};
    if (Place(pos, false)) return true;
    // Nowhere to go: stay where it was.
    if (wasOn) Place(oldPos, false);
    return false;
}

// Drops the path but not the footing: the corridor shrinks to the polygon underfoot, so the agent
// can still be pushed and can plan again from there.
void NavMeshAgent::ResetPath() {
    m_hasPath = false;
    m_status = NavMeshPathStatus::PathInvalid;
    m_impl->ncorners = 0;
    if (m_impl->onMesh && m_impl->corridor.getPathCount() > 0)
        m_impl->corridor.reset(m_impl->corridor.getFirstPoly(), F(m_position));
}

// Plans from the corridor's first polygon instead of searching for one near the position, which
// could pick another floor. If no route can be found, the old path is dropped as well.
bool NavMeshAgent::Replan() {
    Impl& im = *m_impl;
    auto* q = nav::Query();
    const dtQueryFilter* filter = FilterOf(this);
    dtPolyRef endRef;
    Vector3 end;
    if (!q || !nav::FindPoly(m_destination, filter, endRef, end)) {
        ResetPath();
        return false;
    }
    dtPolyRef startRef = im.corridor.getFirstPoly();
    // The polygon may no longer pass the filter if areaMask was changed after the agent was
    // placed.
    if (!startRef || !q->isValidPolyRef(startRef, filter)) {
        ResetPath();
        return false;
    }
    dtPolyRef polys[nav::kMaxPathPolys];
    int n = 0;
    dtStatus st = q->findPath(startRef, endRef, F(m_position), F(end), filter, polys, &n, nav::kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) {
        ResetPath();
        return false;
    }
    // The target was not reached: the path leads to the point of the last polygon nearest to it
    // and is marked partial.
    bool partial = polys[n - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (partial) {
        float c[3];
        q->closestPointOnPoly(polys[n - 1], F(end), c, nullptr);
        end = V(c);
    }
    im.corridor.setCorridor(F(end), polys, n);
    im.topologyTime = 0;
    m_hasPath = true;
    m_status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) {
        LogWarning("SetDestination on a disabled navigation agent of " + object()->Path());
        return false;
    }
    if (!isOnNavMesh()) {
        // The mesh may have been rebuilt since the agent was placed.
        if (!NavMesh::IsReady() || !Place(transform().position() - Vector3{0, baseOffset, 0}, false)) return false;
    }
    Impl& im = *m_impl;
    // A destination that moved a little within reach: slide the path's end along the
    // surface instead of planning anew (chasing a walking target every frame).
    if (m_hasPath && m_status == NavMeshPathStatus::PathComplete && Dist2D(target, m_destination) < 2.0f) {
        dtPolyRef endRef;
        Vector3 end;
        // The slide counts only if the corridor's end really arrived at the new point; a wall may
        // stop it short. Otherwise Replan below replaces the corridor.
        if (nav::FindPoly(target, FilterOf(this), endRef, end) &&
            im.corridor.moveTargetPosition(F(end), nav::Query(), FilterOf(this)) &&
            im.corridor.getLastPoly() == endRef && Vector3::Distance(V(im.corridor.getTarget()), end) < 0.01f) {
            // The 2 unit limit is measured from the last accepted target, so one that creeps 0.1 a
            // frame can be followed for long without a new search.
            m_destination = target;
            return true;
        }
    }
    m_destination = target;
    return Replan();
}

// A question only: the path starts at the agent's position, and the agent's own corridor and
// destination stay untouched.
bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& out) const {
    out.Clear();
    if (!isOnNavMesh()) return false;
    return NavMesh::CalculatePath(m_position, target, areaMask, out);
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath p;
    if (!m_hasPath || !isOnNavMesh()) return p;
    p.status = m_status;
    p.corners.push_back(m_position);
    float verts[nav::kMaxPathPolys * 3];
    unsigned char flags[nav::kMaxPathPolys];
    dtPolyRef refs[nav::kMaxPathPolys];
    // findCorners leaves out corners the agent is practically standing on, so close to the end it
    // can return none. The corridor's target is then added, which keeps at least two points in the
    // path.
    int n = m_impl->corridor.findCorners(verts, flags, refs, nav::kMaxPathPolys, nav::Query(), FilterOf(this));
    for (int i = 0; i < n; ++i) p.corners.push_back(V(&verts[i * 3]));
    if (n == 0) p.corners.push_back(V(m_impl->corridor.getTarget()));
    return p;
}

// Measures along the corners, computed anew on each call. 0 can mean no path as well as arrival,
// and for a partial path it is the way to the reachable end.
float NavMeshAgent::remainingDistance() const {
    if (!m_hasPath || !isOnNavMesh()) return 0;
    NavMeshPath p = path();
    return p.Length();
}

// Counts the enabled agents, including those that found no place on the mesh.
size_t NavMeshAgent::ActiveCount() { return Crowd::Get().agents.size(); }

void NavMeshAgent::UpdateAll(float dt) { Crowd::Get().Step(dt); }

void NavMeshAgent::Install() {
    App::AddHook(FramePhase::Animate, [] { UpdateAll(Time::deltaTime); });
}

// ---- the crowd step ----

void Crowd::Step(float dt) {
    // Written so that a NaN is refused along with zero; braking below divides by dt. On a paused
    // frame the agents are left as they are.
    if (!(dt > 0) || !NavMesh::IsReady()) return;
    auto* q = nav::Query();
    const uint32_t gen = NavMesh::generation();

    // Agents placed by hand or on an older mesh take their place first.
    live.clear();
    Reused<NavMeshAgent*> kept;  // a copy, as placing may change the list; kept from frame to frame
    std::vector<NavMeshAgent*>& all = *kept;
    all.assign(agents.begin(), agents.end());
    for (NavMeshAgent* a : all) {
        NavMeshAgent::Impl& im = *a->m_impl;
        Vector3 tp = a->transform().position();
        if (im.generation != gen) {
            a->Place(tp - Vector3{0, a->baseOffset, 0}, true);
        } else if (a->updatePosition && im.onMesh && (tp - a->m_written).SqrMagnitude() > 1e-6f) {
            // A transform more than 0.001 units from what was last written was moved from outside.
            // The agent takes its place there and plans again to its destination.
            a->Place(tp - Vector3{0, a->baseOffset, 0}, true);
        }
        if (im.onMesh) live.push_back(a);
    }
    if (live.empty()) return;

    // Neighbours from a grid on the ground plane.
    float maxRadius = 0;
    for (auto* a : live) maxRadius = std::max(maxRadius, a->radius);
    // Neighbour ids are 16 bits wide. Agents past this number are left out of the step and do not
    // move.
    if (live.size() > 60000) live.resize(60000);
    // Three times the largest radius, so an agent's box, two radii wide, touches at most two cells
    // each way.
    float cell = std::max(maxRadius * 3, 1.0f);
    // An agent can take up to 4 cells, so this is the room needed. Allocating 8 for each spares
    // frequent rebuilding: 100 agents get 800 entries, enough for 200.
    if ((int)live.size() * 4 > gridCapacity || cell != gridCell) {
        gridCapacity = std::max(256, (int)live.size() * 8);
        gridCell = cell;
        // The grid's init does not free the buckets of an earlier init: start a new grid.
        dtFreeProximityGrid(grid);
        grid = dtAllocProximityGrid();
        grid->init(gridCapacity, gridCell);
    }
    // Where each agent is, side by side, for the many looks at its neighbours.
    spots.resize(live.size());
    for (size_t i = 0; i < live.size(); ++i) spots[i] = {live[i]->m_position, live[i]->height, live[i]->radius};
    // If Build returns false, Detour's grid is filled and asked instead. Both give ids that are
    // indices into live.
    const bool flat = cells.Build(spots, cell);
    if (!flat) {
        grid->clear();
        for (size_t i = 0; i < live.size(); ++i) {
            Vector3 p = live[i]->m_position;
            float r = live[i]->radius;
            grid->addItem((unsigned short)i, p.x - r, p.z - r, p.x + r, p.z + r);
        }
    }
    for (size_t i = 0; i < live.size(); ++i) {
        NavMeshAgent* a = live[i];
        NavMeshAgent::Impl& im = *a->m_impl;
        // Eight radii, but at least 2 units: a radius of 0.5 looks 4 units around.
        float range = std::max(a->radius * 8, 2.0f);
        Vector3 p = a->m_position;
        // At most 32 candidates come back; in a tighter crowd the rest are not considered.
        unsigned short ids[32];
        int n = flat ? cells.Query(p.x - range, p.z - range, p.x + range, p.z + range, ids, 32)
                     : grid->queryItems(p.x - range, p.z - range, p.x + range, p.z + range, ids, 32);
        // The nearest few, nearest first (ties by place in the list), kept as they come.
        std::pair<float, int> best[kMaxNeighbours];
        int nb = 0;
        for (int k = 0; k < n; ++k) {
            if (ids[k] == i) continue;
            const nav::Spot& b = spots[ids[k]];
            Vector3 d = b.position - p;
            if (std::fabs(d.y) > (a->height + b.height) * 0.5f) continue;  // another floor
            float d2 = d.x * d.x + d.z * d.z;
            if (d2 > range * range) continue;
            // Pairs compare by distance and then by index, so equal distances give the same order
            // regardless of how the grid returned them.
            const std::pair<float, int> c{d2, ids[k]};
            if (nb == kMaxNeighbours && !(c < best[nb - 1])) continue;
            // Takes a new slot while there is room, otherwise the last one, whose entry is farther
            // than c. With 4 stored and 1 arriving, 4 moves to slot 1 and 1 lands in slot 0.
            int at = nb < kMaxNeighbours ? nb++ : nb - 1;
            for (; at > 0 && c < best[at - 1]; --at) best[at] = best[at - 1];
            best[at] = c;
        }
        im.nneighbours = nb;
        for (int k = 0; k < im.nneighbours; ++k) im.neighbours[k] = best[k].second;
    }

    // Steering toward the next corner.
    dtPolyRef pathBefore[nav::kMaxPathPolys];
    for (NavMeshAgent* a : live) {
        NavMeshAgent::Impl& im = *a->m_impl;
        const dtQueryFilter* filter = FilterOf(a);
        // Reset first, so an agent that leaves this loop early wishes to stand still and brakes in
        // the integration below.
        a->m_desiredVelocity = {};
        im.ncorners = 0;
        a->m_steeringTarget = a->m_position;
        if (!a->m_hasPath) continue;
        im.topologyTime += dt;
        // Local replanning costs a search, so it runs only twice a second at most and only on
        // corridors of more than 8 polygons.
        if (im.topologyTime > kTopologyInterval && im.corridor.getPathCount() > 8) {
            im.topologyTime = 0;
            im.corridor.optimizePathTopology(q, filter);
        }
        im.ncorners = im.corridor.findCorners(im.corners, im.cornerFlags, im.cornerPolys, kMaxCorners, q, filter);
        if (im.ncorners > 1) {
            // Cut corners when the next-but-one corner is in sight; the corners change only
            // when the path did.
            const int before = im.corridor.getPathCount();
            std::copy_n(im.corridor.getPath(), before, pathBefore);
            // Corners are three floats each, so index 3 is the second corner. The look ahead is
            // limited to 30 radii, 15 units for a radius of 0.5.
            im.corridor.optimizePathVisibility(&im.corners[3], a->radius * 30, q, filter);
            if (im.corridor.getPathCount() != before || !std::equal(pathBefore, pathBefore + before, im.corridor.getPath()))
                im.ncorners = im.corridor.findCorners(im.corners, im.cornerFlags, im.cornerPolys, kMaxCorners, q, filter);
        }
        if (im.ncorners == 0) continue;
        a->m_steeringTarget = V(im.corners);
        // A stopped agent keeps its path and an up-to-date steering target; only its wish stays
        // zero.
        if (a->m_stopped) continue;
        // Without the end flag, remaining covers just the corners in view, so it must not be used
        // for arrival or braking.
        bool endInSight = (im.cornerFlags[im.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
        float remaining = Dist2D(a->m_position, V(im.corners));
        for (int k = 1; k < im.ncorners; ++k) remaining += Dist2D(V(&im.corners[(k - 1) * 3]), V(&im.corners[k * 3]));
        if (endInSight && remaining <= std::max(a->stoppingDistance, 0.01f)) continue;  // arrived
        Vector3 dir = Flat(V(im.corners) - a->m_position);
        float len = dir.Magnitude();
        if (len < 1e-5f) continue;
        float s = std::max(0.0f, a->speed);
        if (a->autoBraking && endInSight) {
            float left = std::max(0.0f, remaining - a->stoppingDistance);
            // The highest speed from which the agent can still stop in the distance left, v =
            // sqrt(2 a d): acceleration 8 with 1 unit left allows 4.
            s = std::min(s, std::sqrt(2 * std::max(a->acceleration, 0.01f) * left));
            s = std::min(s, left / dt);  // never overshoot in one step
        }
        a->m_desiredVelocity = dir / len * s;
    }

    // Avoidance: each agent considers the neighbours at least as important as itself.
    const bool sliced = live.size() >= kSliceFrom;
    for (size_t i = 0; i < live.size(); ++i) {
        NavMeshAgent* a = live[i];
        NavMeshAgent::Impl& im = *a->m_impl;
        // The plain wish is the default; the branches below replace it only where avoidance has
        // something to say.
        im.nvel = a->m_desiredVelocity;
        const float wish2 = a->m_desiredVelocity.SqrMagnitude();
        if (wish2 < 1e-8f) {
            im.sampleNext = true;  // idle
            continue;
        }
        // Unchanged means within about 5 percent, as 0.0025 is 0.05 squared. At a speed of 4 the
        // wish may differ by about 0.2.
        if (sliced && !im.sampleNext && (a->m_desiredVelocity - im.avoidedFor).SqrMagnitude() < wish2 * 0.0025f + 1e-4f) {
            im.nvel = im.avoided;
            im.sampleNext = true;
            continue;
        }
        // In a large crowd the next step may reuse this result, and reusing sets the flag again,
        // so a steady agent samples every other step.
        im.sampleNext = !sliced;
        avoid->reset();
        int circles = 0;
        for (int k = 0; k < im.nneighbours; ++k) {
            NavMeshAgent* b = live[im.neighbours[k]];
            // A larger number means less important, so such neighbours are left to do the
            // avoiding. Equal ones avoid each other.
            if (b->avoidancePriority > a->avoidancePriority) continue;
            Vector3 bv = b->m_velocity, bd = b->m_desiredVelocity;
            avoid->addCircle(F(b->m_position), b->radius, F(bv), F(bd));
            ++circles;
        }
        // With nobody to avoid the wish stands, and the walls are left to the corridor move at the
        // end.
        if (circles == 0) {
            im.avoidedFor = im.avoided = a->m_desiredVelocity;
            continue;
        }
        const dtQueryFilter* filter = FilterOf(a);
        float range = std::max(a->radius * 8, 2.0f);
        const float* bc = im.boundary.getCenter();
        // The walls are gathered again only after the agent has moved a quarter of the range or
        // when their polygons are no longer valid, since collecting them takes a search over the
        // mesh.
        if (Dist2D(V(bc), a->m_position) > range * 0.25f || !im.boundary.isValid(q, filter))
            im.boundary.update(im.corridor.getFirstPoly(), F(a->m_position), range, q, filter);
        for (int k = 0; k < im.boundary.getSegmentCount(); ++k) {
            const float* sg = im.boundary.getSegment(k);
            avoid->addSegment(sg, sg + 3);
        }
        float nv[3];
        Vector3 v = a->m_velocity, dv = a->m_desiredVelocity;
        // The wished speed is passed as the limit, so avoidance may turn or slow the agent but
        // does not speed it up.
        avoid->sampleVelocityAdaptive(F(a->m_position), a->radius, a->m_desiredVelocity.Magnitude(), F(v), F(dv), nv,
                                      &params);
        im.nvel = Flat(V(nv));
        im.avoidedFor = a->m_desiredVelocity;
        im.avoided = im.nvel;
    }

    // Integrate within the acceleration.
    for (NavMeshAgent* a : live) {
        // This is a separate loop because avoidance reads the neighbours' velocities, which must
        // all still be those of the last step.
        NavMeshAgent::Impl& im = *a->m_impl;
        Vector3 dv = im.nvel - a->m_velocity;
        float ds = dv.Magnitude(), maxDelta = std::max(a->acceleration, 0.0f) * dt;
        // Shortens the change without turning it: acceleration 8 over 0.02 s allows 0.16, so a
        // change of 2 is scaled by 0.08.
        if (ds > maxDelta && ds > 0) dv = dv * (maxDelta / ds);
        a->m_velocity = Flat(a->m_velocity + dv);
        if (a->m_velocity.SqrMagnitude() < 1e-8f) a->m_velocity = {};
        im.npos = a->m_position + a->m_velocity * dt;
    }

    // Push overlapping agents apart; the less important one gives way.
    for (int iter = 0; iter < 4; ++iter) {
        for (size_t i = 0; i < live.size(); ++i) {
            NavMeshAgent* a = live[i];
            NavMeshAgent::Impl& im = *a->m_impl;
            // Only collected here and applied after the loop, so each agent sees the others where
            // the pass began and the order of the list does not matter.
            im.disp = {};
            int w = 0;
            for (int k = 0; k < im.nneighbours; ++k) {
                NavMeshAgent* b = live[im.neighbours[k]];
                // An agent moves not at all for a less important one, the full way for a more
                // important one, and half for an equal.
                float share = a->avoidancePriority < b->avoidancePriority ? 0.0f
                              : a->avoidancePriority > b->avoidancePriority ? 1.0f
                                                                            : 0.5f;
                Vector3 diff = Flat(im.npos - b->m_impl->npos);
                float d2 = diff.SqrMagnitude(), r = a->radius + b->radius;
                if (d2 > r * r) continue;
                float dist = std::sqrt(d2), pen = r - dist;
                // On the same spot there is no direction to part in. Each steps aside from its own
                // wish, the index choosing the side; without a wish, odd and even indices part
                // along x.
                if (dist < 1e-4f) {
                    Vector3 dv = a->m_desiredVelocity;
                    diff = (i > (size_t)im.neighbours[k]) ? Vector3{-dv.z, 0, dv.x} : Vector3{dv.z, 0, -dv.x};
                    if (diff.SqrMagnitude() < 1e-8f) diff = (i & 1) ? Vector3{1, 0, 0} : Vector3{-1, 0, 0};
                    diff = diff.Normalized();
                    pen = 0.01f;
                } else {
                    diff = diff / dist;
                }
                // Two equals of radius 0.5 at distance 0.8 overlap by 0.2; each moves 0.2 * 0.5 *
                // 0.7 = 0.07, so they are 0.94 apart after one pass.
                im.disp += diff * (pen * share * kCollisionResolve);
                ++w;
            }
            // Averaged, so an agent hemmed in by several others is not thrown out by the sum of
            // their pushes.
            if (w > 0) im.disp = im.disp / (float)w;
        }
        for (NavMeshAgent* a : live) a->m_impl->npos += a->m_impl->disp;
    }

    // Move along the mesh surface and write the transforms.
    for (NavMeshAgent* a : live) {
        NavMeshAgent::Impl& im = *a->m_impl;
        const dtQueryFilter* filter = FilterOf(a);
        if ((im.npos - a->m_position).SqrMagnitude() > 1e-10f) {
            // npos is just a proposal and may lie beyond an edge. The corridor slides along the
            // surface toward it and stops at walls, so the position is read back from there.
            im.corridor.movePosition(F(im.npos), q, filter);
            a->m_position = V(im.corridor.getPos());
        }
        // Being pushed across polygon borders lengthens the corridor; without a path it is cut
        // back to the polygon underfoot.
        if (!a->m_hasPath && im.corridor.getPathCount() > 1) im.corridor.reset(im.corridor.getFirstPoly(), F(a->m_position));
        if (a->updatePosition) {
            a->m_written = a->m_position + Vector3{0, a->baseOffset, 0};
            a->transform().SetPosition(a->m_written);
        }
        // Below a speed of 0.01 the direction is mostly noise, so the agent keeps its facing.
        if (a->updateRotation && a->m_velocity.SqrMagnitude() > 1e-4f) {
            Transform& t = a->transform();
            Quaternion cur = t.rotation();
            Quaternion want = Quaternion::LookRotation(a->m_velocity);
            float angle = Quaternion::Angle(cur, want);
            float maxStep = std::max(0.0f, a->angularSpeed) * dt;
            // Turns by at most maxStep: with 90 to go and 6 allowed, Slerp takes 6 / 90 of the
            // way. Tiny angles take the target at once, which also keeps the division away from
            // zero.
            t.SetRotation(angle <= maxStep || angle < 1e-3f ? want : Quaternion::Slerp(cur, want, maxStep / angle));
        }
    }
}

// ---- template data ----

namespace {
// The constant exists only so that its initializer registers the reader at program start, before
// templates are read.
const bool g_reader = [] {
    Templates::RegisterComponentReader("navAgent", [](Object& obj, JsonValue d) {
        if (!d.IsObject()) throw std::runtime_error("a navigation agent is not an object");
        auto* a = obj.AddComponent<NavMeshAgent>();
        // A missing key keeps the component's default. A value that cannot be read or is negative
        // throws before out is touched, so baseOffset cannot be negative in a template either.
        auto num = [&](const char* key, float& out) {
            if (!d.Has(key)) return;
            float f;
            if (!d.Get(key).ReadFloat(f) || f < 0)
                throw std::runtime_error(std::string("navigation agent \"") + key + "\" is not valid");
            out = f;
        };
        num("radius", a->radius);
        num("height", a->height);
        num("speed", a->speed);
        num("acceleration", a->acceleration);
        num("angularSpeed", a->angularSpeed);
        num("stoppingDistance", a->stoppingDistance);
        num("baseOffset", a->baseOffset);
        if (d.Has("priority")) {
            int p;
            // Priorities run from 0, the most important, to 99; anything else is an error and is
            // not clamped.
            if (!cell::ParseInt(d.Get("priority").Text(), p) || p < 0 || p > 99)
                throw std::runtime_error("navigation agent \"priority\" is not valid");
            a->avoidancePriority = p;
        }
        // Only the texts false and 0 disable the agent; any other value leaves it as it was
        // created.
        if (d.Has("enabled") && (d.Get("enabled").Text() == "false" || d.Get("enabled").Text() == "0"))
            a->SetEnabled(false);
    });
    return true;
}();
}  // namespace

}  // namespace engine
