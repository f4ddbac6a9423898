#pragma once
// Rays, boxes, planes and view frusta for picking and culling.
#include <array>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};  // unit length
    constexpr Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box by centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    void Encapsulate(Vector3 p);
    // The world box around this box carried by an affine matrix.
    Bounds Transformed(const Matrix4x4& m) const;
    // Distance along the ray to the box, or false.
    bool IntersectRay(const Ray& ray, float& distance) const;
};

// n . p + d = 0; the normal points inside.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;
    Plane() = default;
    Plane(Vector3 n, Vector3 point) : normal(n.Normalized()), distance(-Vector3::Dot(normal, point)) {}
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    // Distance along the ray to the plane, or false when parallel or behind.
    bool Raycast(const Ray& ray, float& enter) const;
};

// Six planes (left, right, bottom, top, near, far), normals inside.
struct Frustum {
    std::array<Plane, 6> planes;
    // From a view-projection matrix (GL clip space).
    static Frustum FromMatrix(const Matrix4x4& viewProj);
    bool Contains(Vector3 p) const;
    // False only when the box is surely outside. Inline: every renderable meets it for
    // every camera.
    bool Intersects(const Bounds& b) const {
        for (const Plane& pl : planes) {
            const float r = std::fabs(pl.normal.x) * b.extents.x + std::fabs(pl.normal.y) * b.extents.y +
                            std::fabs(pl.normal.z) * b.extents.z;
            if (pl.GetDistanceToPoint(b.center) < -r) return false;
        }
        return true;
    }
    bool IntersectsSphere(Vector3 c, float r) const;
};

}  // namespace engine
