/*
 * Turns loose triangles into a tiled Detour mesh and answers point, path and ray queries on it.
 * Input collects triangles with their winding settled, Build cuts their bounds into tiles that
 * worker threads bake on their own, and the calling thread then adds the finished tiles to one
 * mesh in order. Mesh, query object, filters, stats and a generation counter live in a single
 * process-wide state, which Build and Clear replace. The queries first snap their start to a
 * polygon through FindPoly and then hand over to Detour, so they need a successful Build before
 * them.
 */
#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/nav/NavInternal.h"

namespace engine {
namespace {

// The one mesh and what hangs on it. The generation starts at 1 while an agent's own counter
// starts at 0, so an agent that was never placed does not match.
struct MeshState {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    uint32_t generation = 1;
    NavMeshBuildStats stats;
    NavMeshBuildSettings settings;
    // Held by pointer, so a filter keeps its address while others are added. Build and Clear empty
    // the map, so a filter pointer must not be kept across them.
    std::map<int, std::unique_ptr<dtQueryFilter>> filters;

    // The query refers to the mesh and goes first. Nulling both makes a second call harmless and
    // turns IsReady false.
    void Free() {
        if (query) dtFreeNavMeshQuery(query);
        if (mesh) dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
    }
    ~MeshState() { Free(); }
};

MeshState& M() {
    static MeshState& m = *new MeshState;  // outlives the objects destroyed at exit
    return m;
}

// Recast's working sets, freed on every path out of the build.
struct Work {
    // Recast's free functions accept null, so the destructor copes with a build that stopped after
    // any of the steps.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~Work() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// ---- input ----

float NavMeshPath::Length() const {
    // Starting at 1 gives 0 for an empty path or a single corner, without computing size() - 1 on
    // an empty list.
    float l = 0;
    for (size_t i = 1; i < corners.size(); ++i) l += Vector3::Distance(corners[i - 1], corners[i]);
    return l;
}

// The winding is settled here: if the normal of a, b, c points against outward, b and c change
// places. Build relies on this, as it judges the slope by that same normal. A triangle with a NaN
// or infinite corner is dropped, since it would spoil the bounds of the whole scene.
void NavMeshInput::AddFace(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, bool walkable) {
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0) std::swap(b, c);
    // Corners are not shared between triangles; each triangle brings three new vertices, so base
    // is three times the number of triangles before it.
    int base = (int)(m_verts.size() / 3);
    for (Vector3 v : {a, b, c}) {
        m_verts.push_back(v.x);
        m_verts.push_back(v.y);
        m_verts.push_back(v.z);
    }
    m_tris.insert(m_tris.end(), {base, base + 1, base + 2});
    m_walkable.push_back(walkable ? 1 : 0);
}

// Passing the upward normal makes AddFace turn a downward triangle over. For (0,0,0), (1,0,0),
// (0,0,1) the cross product is (0,-1,0); it is negated to (0,1,0), and AddFace then swaps the last
// two corners.
void NavMeshInput::AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.y < 0) n = -n;  // a loose triangle faces up
    AddFace(a, b, c, n, walkable);
}

// Emits six faces of two triangles, 12 in all. The corners are computed in the box's own axes and
// then rotated, and the winding is left to AddFace, because the same corner order faces inward on
// one of two opposite sides.
void NavMeshInput::AddBox(Vector3 center, Vector3 size, Quaternion q, bool walkable) {
    Vector3 h = size * 0.5f;
    auto P = [&](float sx, float sy, float sz) { return center + q * Vector3{sx * h.x, sy * h.y, sz * h.z}; };
    // Each face: its outward axis and two spanning axes in local signs.
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            Vector3 c[4];
            for (int k = 0; k < 4; ++k) {
                // k walks round the square as (-1,-1), (1,-1), (1,1), (-1,1), so 0-1-2 and 0-2-3
                // share a diagonal and cover the face without overlap.
                float u = (k == 1 || k == 2) ? 1.0f : -1.0f, v = (k >= 2) ? 1.0f : -1.0f;
                float l[3];
                l[axis] = s;
                l[(axis + 1) % 3] = u;
                l[(axis + 2) % 3] = v;
                c[k] = P(l[0], l[1], l[2]);
            }
            Vector3 n = q * Vector3{axis == 0 ? s : 0, axis == 1 ? s : 0, axis == 2 ? s : 0};
            AddFace(c[0], c[1], c[2], n, walkable);
            AddFace(c[0], c[2], c[3], n, walkable);
        }
}

// Each side adds two wall triangles and one for each cap, so the default 12 sides give 48
// triangles.
void NavMeshInput::AddCylinder(Vector3 center, float radius, float height, Quaternion q, bool walkable, int sides) {
    // At least three sides: with two, opposite rim points would cancel out and leave the walls no
    // outward direction.
    sides = std::clamp(sides, 3, 64);
    Vector3 up = q * Vector3::Up();
    Vector3 top = center + up * (height * 0.5f), bottom = center - up * (height * 0.5f);
    auto ring = [&](int i) {
        float a = 2 * kPi * i / sides;
        return q * Vector3{std::cos(a) * radius, 0, std::sin(a) * radius};
    };
    for (int i = 0; i < sides; ++i) {
        Vector3 r0 = ring(i), r1 = ring(i + 1);
        // The mean of the two rim vectors points through the middle of this side, which is enough
        // for AddFace to orient it.
        Vector3 out = (r0 + r1) * 0.5f;
        AddFace(bottom + r0, bottom + r1, top + r1, out, walkable);
        AddFace(bottom + r0, top + r1, top + r0, out, walkable);
        AddFace(top, top + r0, top + r1, up, walkable);
        AddFace(bottom, bottom + r1, bottom + r0, -up, walkable);
    }
}

// ---- build ----

namespace {

// With the default cell size of 0.3 a tile is 28.8 units wide. BuildTile and the mesh parameters
// in Build must use the same value, or the tiles would not meet.
constexpr int kTileCells = 96;  // tile side in cells

// The slot a worker fills for one tile. No data and no error means the tile has no ground, which
// is not a failure. The data belongs to the job until addTile succeeds.
struct TileJob {
    int tx = 0, ty = 0;
    unsigned char* data = nullptr;
    int size = 0;
    int polys = 0, verts = 0;
    std::string error;
};

// Builds one tile: the heightfield over the tile and a border, from the triangles that
// reach it. Runs on a worker thread; touches nothing shared but the read-only input.
void BuildTile(const rcConfig& base, const NavMeshBuildSettings& s, const std::vector<float>& verts,
               const std::vector<int>& tris, const std::vector<unsigned char>& areas,
               const std::vector<float>& triBounds, TileJob& job) {
    rcConfig cfg = base;
    const float tileSize = kTileCells * cfg.cs;
    // The border lets erosion and regions see past the tile's edge, so neighbouring tiles agree
    // there. By default it is 5 cells, giving 96 + 2 * 5 = 106 cells a side.
    cfg.width = cfg.height = kTileCells + cfg.borderSize * 2;
    // Only x and z are narrowed to the tile; the height range stays that of the whole scene.
    cfg.bmin[0] = base.bmin[0] + job.tx * tileSize - cfg.borderSize * cfg.cs;
    cfg.bmin[2] = base.bmin[2] + job.ty * tileSize - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = base.bmin[0] + (job.tx + 1) * tileSize + cfg.borderSize * cfg.cs;
    cfg.bmax[2] = base.bmin[2] + (job.ty + 1) * tileSize + cfg.borderSize * cfg.cs;

    std::vector<int> ttris;
    std::vector<unsigned char> tareas;
    const int ntris = (int)(tris.size() / 3);
    for (int i = 0; i < ntris; ++i) {
        const float* b = &triBounds[i * 4];  // minx, minz, maxx, maxz
        // Compares bounding boxes, and a triangle that merely touches the area is kept. One that
        // lies over several tiles goes into each of them.
        if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2]) continue;
        // These remain indices into the full vertex list, which is why all vertices are passed to
        // the rasterizer below.
        ttris.insert(ttris.end(), {tris[i * 3], tris[i * 3 + 1], tris[i * 3 + 2]});
        tareas.push_back(areas[i]);
    }
    if (ttris.empty()) return;

    // Logging and timers are off, and each tile has its own context, so the workers share none.
    rcContext ctx(false);
    Work w;
    auto fail = [&](const char* why) { job.error = why; };
    w.solid = rcAllocHeightfield();
    if (!w.solid || !rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory (height field)");
    if (!rcRasterizeTriangles(&ctx, verts.data(), (int)(verts.size() / 3), ttris.data(), tareas.data(),
                              (int)tareas.size(), *w.solid, cfg.walkableClimb))
        return fail("rasterization failed");
    // The order matters: the first filter makes low steps on walkable ground walkable, and the
    // next two then take away ledges and places without headroom. They work on the solid spans, so
    // they must run before the compact field is made.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);
    w.chf = rcAllocCompactHeightfield();
    if (!w.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.chf))
        return fail("compact height field failed");
    // Released early to keep memory down while several tiles are in work; the null keeps ~Work
    // from freeing it again.
    rcFreeHeightField(w.solid);
    w.solid = nullptr;
    // Takes the agent's radius off every edge, so the finished mesh tells where an agent's centre
    // may be, not where its body fits.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.chf)) return fail("erosion failed");
    // rcBuildRegions grows its regions from this distance field, so it has to come first.
    if (!rcBuildDistanceField(&ctx, *w.chf)) return fail("distance field failed");
    if (!rcBuildRegions(&ctx, *w.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("regions failed");
    w.cset = rcAllocContourSet();
    if (!w.cset || !rcBuildContours(&ctx, *w.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.cset))
        return fail("contours failed");
    if (w.cset->nconts == 0) return;
    w.pmesh = rcAllocPolyMesh();
    if (!w.pmesh || !rcBuildPolyMesh(&ctx, *w.cset, cfg.maxVertsPerPoly, *w.pmesh)) return fail("polygons failed");
    w.dmesh = rcAllocPolyMeshDetail();
    if (!w.dmesh || !rcBuildPolyMeshDetail(&ctx, *w.pmesh, *w.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *w.dmesh))
        return fail("detail mesh failed");
    if (w.pmesh->npolys == 0) return;
    // Detour indexes a tile's vertices with 16 bits, and Recast uses 0xffff to mean no vertex.
    if (w.pmesh->nverts >= 0xffff) return fail("too many vertices in a tile");

    for (int i = 0; i < w.pmesh->npolys; ++i) {
        // Recast's walkable mark is replaced by area 0 with flag 1 << 0 = 1, the bit that area
        // masks test. A polygon with flags 0 passes no filter.
        if (w.pmesh->areas[i] == RC_WALKABLE_AREA) {
            w.pmesh->areas[i] = NavMesh::WalkableArea;
            w.pmesh->flags[i] = 1 << NavMesh::WalkableArea;
        } else {
            w.pmesh->flags[i] = 0;
        }
    }
    // The surface comes out one cell height above the ground it was made from; put it on
    // the ground, so agents stand on what is drawn.
    for (int i = 0; i < w.dmesh->nverts; ++i) w.dmesh->verts[i * 3 + 1] -= cfg.ch;
    // Polygon vertices are cell counts from bmin, so lowering bmin moves them all. The detail
    // vertices are world positions and had to be lowered one by one.
    w.pmesh->bmin[1] -= cfg.ch;
    w.pmesh->bmax[1] -= cfg.ch;
    dtNavMeshCreateParams p{};
    p.verts = w.pmesh->verts;
    p.vertCount = w.pmesh->nverts;
    p.polys = w.pmesh->polys;
    p.polyAreas = w.pmesh->areas;
    p.polyFlags = w.pmesh->flags;
    p.polyCount = w.pmesh->npolys;
    p.nvp = w.pmesh->nvp;
    p.detailMeshes = w.dmesh->meshes;
    p.detailVerts = w.dmesh->verts;
    p.detailVertsCount = w.dmesh->nverts;
    p.detailTris = w.dmesh->tris;
    p.detailTriCount = w.dmesh->ntris;
    // Detour wants these in world units, so they come from the settings and not from the cell
    // counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = job.tx;
    p.tileY = job.ty;
    p.tileLayer = 0;
    rcVcopy(p.bmin, w.pmesh->bmin);
    rcVcopy(p.bmax, w.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, &job.data, &job.size)) return fail("mesh data failed");
    job.polys = w.pmesh->npolys;
    job.verts = w.pmesh->nverts;
}

}  // namespace

// Drops the old mesh before looking at the input, so a failed build also leaves none. The
// generation goes up either way, which makes the agents give up their old polygon references.
bool NavMesh::Build(const NavMeshInput& in, const NavMeshBuildSettings& s, NavMeshBuildStats* out) {
    auto t0 = std::chrono::steady_clock::now();
    auto& m = M();
    m.Free();
    m.filters.clear();
    ++m.generation;
    m.settings = s;
    NavMeshBuildStats st;
    st.triangles = (int)in.triangleCount();
    // Records the error in the stats and returns false, so a caller can leave with one statement.
    // It does not free the mesh; the later steps do that themselves first.
    auto fail = [&](const std::string& why) {
        st.ok = false;
        st.error = why;
        st.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        m.stats = st;
        if (out) *out = st;
        LogError("navigation mesh not built: " + why);
        return false;
    };
    if (in.empty()) return fail("no geometry");
    // Written as a negated list of what must hold, so that a NaN, which fails each comparison, is
    // refused too.
    if (!(s.cellSize >= 0.05f && s.cellHeight >= 0.01f && s.agentRadius >= 0 && s.agentHeight > 0 &&
          s.agentMaxClimb >= 0 && s.agentMaxSlope >= 0 && s.agentMaxSlope < 90))
        return fail("bad build settings");

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the grid never allows more than the
    // agent can do. The defaults give 10 cells of height, 2 of climb and 2 of radius.
    cfg.walkableHeight = (int)std::ceil(s.agentHeight / cfg.ch);
    cfg.walkableClimb = (int)std::floor(s.agentMaxClimb / cfg.ch);
    cfg.walkableRadius = (int)std::ceil(s.agentRadius / cfg.cs);
    cfg.maxEdgeLen = (int)(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The sizes are given per side but Recast counts cells, hence the squares: 8 becomes 64 and 20
    // becomes 400.
    cfg.minRegionArea = (int)(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = (int)(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.tileSize = kTileCells;

    const int nverts = (int)(in.m_verts.size() / 3), ntris = (int)in.triangleCount();
    rcCalcBounds(in.m_verts.data(), nverts, cfg.bmin, cfg.bmax);
    for (int i : {0, 2}) {
        cfg.bmin[i] -= cfg.cs;
        cfg.bmax[i] += cfg.cs;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    st.gridWidth = cfg.width;
    st.gridHeight = cfg.height;
    // The product is taken in 64 bits, as two large int sides could overflow. The limit equals a
    // grid of 8000 by 8000 cells.
    if (cfg.width <= 0 || cfg.height <= 0 || (long long)cfg.width * cfg.height > 64'000'000LL)
        return fail("the scene is too large for one mesh (" + std::to_string(cfg.width) + " x " +
                    std::to_string(cfg.height) + " cells)");
    // Rounds up, so a last partial tile counts: 97 cells need (97 + 95) / 96 = 2 tiles.
    const int tilesX = (cfg.width + kTileCells - 1) / kTileCells, tilesY = (cfg.height + kTileCells - 1) / kTileCells;
    int tileBits = 1;
    while ((1 << tileBits) < tilesX * tilesY) ++tileBits;
    // Tile and polygon index share 22 bits of a 32-bit reference, leaving the 10 that Detour
    // demands for its salt. At 14 tile bits a tile can still hold 1 << 8 = 256 polygons.
    if (tileBits > 14) return fail("the scene has too many tiles");

    // Walkable where the triangle allows it and faces up steeply enough.
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    std::vector<float> triBounds(ntris * 4);
    // The limit as the y of a unit normal: 45 degrees gives about 0.707. As the slope stays below
    // 90 the limit is above zero, so downward faces never pass.
    const float minUp = std::cos(s.agentMaxSlope * kDeg2Rad);
    for (int i = 0; i < ntris; ++i) {
        const float* a = &in.m_verts[in.m_tris[i * 3] * 3];
        const float* b = &in.m_verts[in.m_tris[i * 3 + 1] * 3];
        const float* c = &in.m_verts[in.m_tris[i * 3 + 2] * 3];
        triBounds[i * 4 + 0] = std::min({a[0], b[0], c[0]});
        triBounds[i * 4 + 1] = std::min({a[2], b[2], c[2]});
        triBounds[i * 4 + 2] = std::max({a[0], b[0], c[0]});
        triBounds[i * 4 + 3] = std::max({a[2], b[2], c[2]});
        // Keeps the null area but stays in the list, so the triangle is still rasterized and
        // blocks what it covers.
        if (!in.m_walkable[i]) continue;
        Vector3 n = Vector3::Cross(nav::V(b) - nav::V(a), nav::V(c) - nav::V(a)).Normalized();
        if (n.y >= minUp) areas[i] = RC_WALKABLE_AREA;
    }

    // Tiles are independent: build them on worker threads, add them in order.
    std::vector<TileJob> jobs;
    for (int y = 0; y < tilesY; ++y)
        for (int x = 0; x < tilesX; ++x) {
            TileJob j;
            j.tx = x;
            j.ty = y;
            jobs.push_back(j);
        }
    // Hands out tile numbers. fetch_add gives each number to one thread only, so no two workers
    // write the same job.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();)
            BuildTile(cfg, s, in.m_verts, in.m_tris, areas, triBounds, jobs[i]);
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    threads = std::min<unsigned>(threads, (unsigned)jobs.size());
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works through the tiles as well.
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    auto freeJobs = [&] {
        for (auto& j : jobs)
            if (j.data) dtFree(j.data);
    };
    // One failed tile fails the build. Looking in tile order makes the reported tile independent
    // of which thread finished first.
    for (auto& j : jobs)
        if (!j.error.empty()) {
            std::string why = "tile " + std::to_string(j.tx) + "," + std::to_string(j.ty) + ": " + j.error;
            freeJobs();
            return fail(why);
        }

    dtNavMeshParams np{};
    rcVcopy(np.orig, cfg.bmin);
    np.tileWidth = kTileCells * cfg.cs;
    np.tileHeight = kTileCells * cfg.cs;
    // Six tiles need 3 bits: room for 8 tiles of up to 1 << 19 polygons each.
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << (22 - tileBits);
    m.mesh = dtAllocNavMesh();
    if (!m.mesh || dtStatusFailed(m.mesh->init(&np))) {
        freeJobs();
        m.Free();
        return fail("mesh init failed");
    }
    for (auto& j : jobs) {
        if (!j.data) continue;
        // With DT_TILE_FREE_DATA the mesh takes the data only if addTile succeeds. After a failure
        // it is still ours, so it is freed here and nulled before freeJobs runs, while m.Free
        // releases the tiles already added.
        if (j.polys > np.maxPolys || dtStatusFailed(m.mesh->addTile(j.data, j.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(j.data);
            j.data = nullptr;
            freeJobs();
            m.Free();
            return fail("a tile does not fit the mesh");
        }
        j.data = nullptr;  // the mesh owns it now
        st.polygons += j.polys;
        st.vertices += j.verts;
    }
    if (st.polygons == 0) {
        m.Free();
        return fail("no walkable ground");
    }
    m.query = dtAllocNavMeshQuery();
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, 4096))) {
        m.Free();
        return fail("query init failed");
    }
    st.ok = true;
    st.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    m.stats = st;
    if (out) *out = st;
    return true;
}

void NavMesh::Clear() {
    auto& m = M();
    m.Free();
    m.filters.clear();
    m.stats = {};
    ++m.generation;
}

// The query is made last and freed together with the mesh, so it stands for both.
bool NavMesh::IsReady() { return M().query != nullptr; }
uint32_t NavMesh::generation() { return M().generation; }
const NavMeshBuildStats& NavMesh::lastBuild() { return M().stats; }
const NavMeshBuildSettings& NavMesh::settings() { return M().settings; }

// ---- internals shared with the agents ----

namespace nav {
dtNavMesh* Mesh() { return M().mesh; }
dtNavMeshQuery* Query() { return M().query; }

const dtQueryFilter* Filter(int areaMask) {
    // A new mask first gets an empty entry, which is filled below; later calls with that mask
    // return the same filter.
    auto& f = M().filters[areaMask];
    if (!f) {
        f = std::make_unique<dtQueryFilter>();
        // Detour's polygon flags have 16 bits. AllAreas, -1, becomes 0xffff, and a mask of 0
        // matches no polygon.
        f->setIncludeFlags((unsigned short)(areaMask & 0xffff));
        f->setExcludeFlags(0);
    }
    return f.get();
}

// The extents are half sizes, so the default box reaches 2 units sideways and 4 up and down. On
// failure onMesh is left as it was.
bool FindPoly(Vector3 p, const dtQueryFilter* filter, dtPolyRef& ref, Vector3& onMesh, Vector3 extents) {
    ref = 0;
    auto* q = Query();
    if (!q || !Finite(p)) return false;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, so the reference has to be tested
    // too.
    if (dtStatusFailed(q->findNearestPoly(F(p), F(extents), filter, &ref, nearest)) || !ref) return false;
    onMesh = V(nearest);
    return true;
}
}  // namespace nav

// ---- queries ----

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = {};
    hit.position = source;
    if (!IsReady() || !(maxDistance >= 0) || !Finite(source)) return false;
    // Keeps the search box finite when the caller passes infinity as the distance.
    float r = std::min(maxDistance, 1e4f);
    dtPolyRef ref;
    Vector3 p;
    if (!nav::FindPoly(source, nav::Filter(areaMask), ref, p, {r, r, r})) return false;
    float d = Vector3::Distance(source, p);
    // The search covers a box, not a ball: with r = 1 its corner is about 1.73 away, so the true
    // distance is checked again.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.normal = Vector3::Up();
    hit.hit = true;
    return true;
}

// The path is cleared first and filled only after the last step that can fail, so a false return
// leaves no corners and an invalid status.
bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    path.Clear();
    if (!IsReady()) return false;
    const dtQueryFilter* filter = nav::Filter(areaMask);
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    if (!nav::FindPoly(source, filter, startRef, start) || !nav::FindPoly(target, filter, endRef, end)) return false;
    auto* q = nav::Query();
    dtPolyRef polys[nav::kMaxPathPolys];
    int n = 0;
    dtStatus status = q->findPath(startRef, endRef, nav::F(start), nav::F(end), filter, polys, &n, nav::kMaxPathPolys);
    if (dtStatusFailed(status) || n == 0) return false;
    // A search that ran out of nodes or of room in polys also ends short of the target's polygon
    // and counts as partial.
    bool partial = polys[n - 1] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (partial) {
        float c[3];
        // Moves the end onto the last polygon reached, since the straight path must end inside the
        // corridor of polygons.
        if (dtStatusFailed(q->closestPointOnPoly(polys[n - 1], nav::F(end), c, nullptr))) return false;
        end = nav::V(c);
    }
    float straight[nav::kMaxPathPolys * 3];
    int ns = 0;
    if (dtStatusFailed(q->findStraightPath(nav::F(start), nav::F(end), polys, n, straight, nullptr, nullptr, &ns,
                                           nav::kMaxPathPolys)) ||
        ns == 0)
        return false;
    path.corners.reserve(ns);
    for (int i = 0; i < ns; ++i) path.corners.push_back(nav::V(&straight[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask) {
    hit = {};
    hit.position = source;
    if (!IsReady()) return false;
    const dtQueryFilter* filter = nav::Filter(areaMask);
    dtPolyRef startRef;
    Vector3 start;
    // A source off the mesh counts as blocked on the spot, with distance 0 and the source as
    // position.
    if (!nav::FindPoly(source, filter, startRef, start)) {
        hit.hit = true;
        return true;
    }
    float t = 0, normal[3] = {0, 0, 0};
    dtPolyRef polys[64];
    int n = 0;
    if (dtStatusFailed(nav::Query()->raycast(startRef, nav::F(start), nav::F(target), filter, &t, normal, polys, &n, 64)))
        return false;
    // Detour sets t to a huge value when no edge was met. The position is then the target as
    // given, not snapped to the surface.
    if (t > 1) {  // reached the target
        hit.position = target;
        hit.distance = Vector3::Distance(start, target);
        return false;
    }
    // t is the fraction of the way: 0.25 on a line from x = 0 to x = 10 stops at x = 2.5.
    hit.position = Vector3::Lerp(start, target, t);
    hit.distance = Vector3::Distance(start, hit.position);
    hit.normal = nav::V(normal);
    hit.hit = true;
    return true;
}

namespace {
// Each test case starts from this as a fresh process has it (engine/core/Statics.h).
const bool kFreshStatics = (Statics::OnReset(&NavMesh::Clear), true);
}  // namespace

}  // namespace engine
