#pragma once
// The navigation mesh of the loaded scene, built from its walkable geometry, and queries
// without an agent: the nearest mesh point and paths with their corners.
//
// One area, "Walkable" (area 0); area masks select areas by bit as usual, so AllAreas and
// any mask with bit 0 see the whole mesh. Queries on a scene without a mesh find nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;  // start, the turns, end
    void Clear() {
        status = NavMeshPathStatus::PathInvalid;
        corners.clear();
    }
    float Length() const;
};

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;        // Raycast: the normal of the edge that was hit
    float distance = 0;
    bool hit = false;
};

struct NavMeshBuildSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float regionMinSize = 8;      // cells (per side)
    float regionMergeSize = 20;
    float edgeMaxLength = 12;     // world units
    float edgeMaxError = 1.0f;
    float detailSampleDistance = 6;  // cells
    float detailSampleMaxError = 1;  // cell heights
};

// Triangles to build a mesh from. Walkable triangles become mesh where flat enough;
// the others only block.
class NavMeshInput {
public:
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool walkable);
    void AddBox(Vector3 center, Vector3 size, Quaternion rotation, bool walkable);
    // An upright prism of `sides` faces around `center` (its middle), `height` tall.
    void AddCylinder(Vector3 center, float radius, float height, Quaternion rotation, bool walkable, int sides = 12);
    bool empty() const { return m_tris.empty(); }
    size_t triangleCount() const { return m_tris.size() / 3; }

private:
    friend class NavMesh;
    void AddFace(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, bool walkable);
    std::vector<float> m_verts;
    std::vector<int> m_tris;
    std::vector<unsigned char> m_walkable;
};

struct NavMeshBuildStats {
    bool ok = false;
    std::string error;
    double milliseconds = 0;
    int polygons = 0;
    int vertices = 0;
    int gridWidth = 0;
    int gridHeight = 0;
    int triangles = 0;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    static constexpr int WalkableArea = 0;

    // Replaces the mesh. On failure the old mesh is gone too and the stats say why.
    static bool Build(const NavMeshInput& input, const NavMeshBuildSettings& settings = {},
                      NavMeshBuildStats* stats = nullptr);
    static void Clear();
    static bool IsReady();
    // Changes on every build and clear; agents re-place themselves when it does.
    static uint32_t generation();
    static const NavMeshBuildStats& lastBuild();
    static const NavMeshBuildSettings& settings();

    // The nearest mesh point within maxDistance of source.
    static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    // A path from source to target (both snapped to the mesh nearby). Partial when the
    // target cannot be reached: it then ends at the reachable point nearest to it. Returns
    // false (status invalid, no corners) when either end is off the mesh.
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);
    // Walks the surface from source toward target; true when an edge blocks the way (hit
    // tells where).
    static bool Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask = AllAreas);

    // How far from the mesh an end of a path, a warp or an agent may be and still snap.
    static constexpr float kSnapHorizontal = 2.0f;
    static constexpr float kSnapVertical = 4.0f;
};

}  // namespace engine
