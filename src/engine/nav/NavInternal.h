#pragma once
// Internal: the Detour objects behind NavMesh, for the agents.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/nav/NavMesh.h"

namespace engine::nav {

dtNavMesh* Mesh();
dtNavMeshQuery* Query();  // main thread only
// The filter of an area mask; the same object for the same mask.
const dtQueryFilter* Filter(int areaMask);

inline const float* F(const Vector3& v) { return &v.x; }
inline Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }

// Nearest polygon around p within the snap extents.
bool FindPoly(Vector3 p, const dtQueryFilter* filter, dtPolyRef& ref, Vector3& onMesh,
              Vector3 extents = {NavMesh::kSnapHorizontal, NavMesh::kSnapVertical, NavMesh::kSnapHorizontal});

constexpr int kMaxPathPolys = 512;

}  // namespace engine::nav
