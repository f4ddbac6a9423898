#pragma once
// Shape tests in world space, shared by colliders and the physics queries.
#include "engine/physics/Collider.h"

namespace engine::shapes {

Aabb ComputeBounds(WorldShape& s);

// The point of the shape nearest to p (p itself when inside).
Vector3 ClosestPoint(const WorldShape& s, Vector3 p);
bool Contains(const WorldShape& s, Vector3 p);

// First entry of a ray (unit direction) within maxDist. A ray that starts inside the
// shape does not hit it.
bool Ray(const WorldShape& s, Vector3 origin, Vector3 dir, float maxDist, float& t, Vector3& normal);

// Whether two shapes touch or overlap.
bool Overlap(const WorldShape& a, const WorldShape& b);

// Closest points of segments p1q1 and p2q2; returns the squared distance.
float SegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2);
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p);

WorldShape MakeSphere(Vector3 c, float r);
WorldShape MakeBox(Vector3 c, Vector3 half, Quaternion q);

}  // namespace engine::shapes
