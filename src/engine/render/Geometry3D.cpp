/*
 * Answers picking and culling queries with plane and slab arithmetic. A view-projection matrix
 * becomes six inward-facing planes, and points and spheres are then tested by signed distance to
 * each. Rays report how far along they meet a box or plane, which is a length because Ray
 * normalizes its direction.
 */
#include "engine/render/Geometry3D.h"

#include <cmath>
#include <limits>

namespace engine {

// A box has no empty state: its present corners count too, so begin with a box around the first
// point.
void Bounds::Encapsulate(Vector3 p) {
    Vector3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = FromMinMax(lo, hi);
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    // The fourth row is ignored, so projections don't belong here. A square of half size 1 turned
    // 45 degrees gets half size 1.414; carrying a result again can grow it further.
    Vector3 c = m.MultiplyPoint3x4(center);
    // Half size of the carried box: |M| * extents.
    Vector3 e{std::fabs(m.m[0]) * extents.x + std::fabs(m.m[4]) * extents.y + std::fabs(m.m[8]) * extents.z,
              std::fabs(m.m[1]) * extents.x + std::fabs(m.m[5]) * extents.y + std::fabs(m.m[9]) * extents.z,
              std::fabs(m.m[2]) * extents.x + std::fabs(m.m[6]) * extents.y + std::fabs(m.m[10]) * extents.z};
    return {c, e};
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Starting at 0 drops boxes behind the origin and gives distance 0 from inside.
    float tmin = 0, tmax = std::numeric_limits<float>::infinity();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    Vector3 lo3 = min(), hi3 = max();
    const float lo[3] = {lo3.x, lo3.y, lo3.z}, hi[3] = {hi3.x, hi3.y, hi3.z};
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab: dividing could give 0/0 on a face, so only the origin's position
        // decides.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    distance = tmin;
    return true;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float denom = Vector3::Dot(normal, ray.direction);
    if (std::fabs(denom) < 1e-9f) {
        enter = 0;
        return false;
    }
    // Either side can hit. From height 10 straight down to y = 0: -10 / -1 = 10.
    enter = -GetDistanceToPoint(ray.origin) / denom;
    return enter > 0;
}

Frustum Frustum::FromMatrix(const Matrix4x4& vp) {
    // Rows of the matrix combine into the clip planes (row4 +- row_i).
    auto row = [&](int r) { return Vector4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](Vector4 a, Vector4 b, float s) {
        Vector3 n{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
        float dd = a.w + s * b.w;
        float len = n.Magnitude();
        Plane p;
        if (len > 1e-12f) {
            // Unit normals make distances world lengths, which the sphere test compares with its
            // radius.
            p.normal = n / len;
            p.distance = dd / len;
        }
        return p;
    };
    Frustum f;
    f.planes[0] = make(r3, r0, 1);   // left
    f.planes[1] = make(r3, r0, -1);  // right
    f.planes[2] = make(r3, r1, 1);   // bottom
    f.planes[3] = make(r3, r1, -1);  // top
    f.planes[4] = make(r3, r2, 1);   // near
    f.planes[5] = make(r3, r2, -1);  // far
    return f;
}

bool Frustum::Contains(Vector3 p) const {
    for (const Plane& pl : planes)
        if (pl.GetDistanceToPoint(p) < 0) return false;
    return true;
}

bool Frustum::IntersectsSphere(Vector3 c, float r) const {
    for (const Plane& pl : planes)
        if (pl.GetDistanceToPoint(c) < -r) return false;
    return true;
}

}  // namespace engine
