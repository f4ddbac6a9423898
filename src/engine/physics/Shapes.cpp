/*
 * Computes bounds, nearest points, containment, ray entries and overlaps for world-space spheres,
 * boxes and capsules. The Make functions fill a shape and then its bounds; Overlap first rejects
 * pairs by those stored bounds, so they must be current before it is called. Box tests work in the
 * box's own axes and rotate results back, while capsule tests treat the shape as a segment from a
 * to b with a radius. Distances mostly stay squared until a root is needed, and touching counts as
 * overlapping.
 */
#include "engine/physics/Shapes.h"

#include "engine/physics/Physics.h"

#include <cmath>

namespace engine::shapes {
namespace {
// Also compared with squared lengths, so a segment shorter than about 0.001 is treated as a point.
constexpr float kEps = 1e-6f;

float Comp(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Rotates p into the box's axes, clamps it to the half extents and rotates the result back. The
// half extents must not be negative, since std::clamp needs low <= high. A point on a face
// survives the clamp unchanged and so counts as inside.
Vector3 ClosestInBox(const WorldShape& s, Vector3 p, bool* inside = nullptr) {
    Vector3 l = s.rotation.Inverse() * (p - s.center);
    Vector3 c{std::clamp(l.x, -s.half.x, s.half.x), std::clamp(l.y, -s.half.y, s.half.y),
              std::clamp(l.z, -s.half.z, s.half.z)};
    if (inside) *inside = c == l;
    return s.center + s.rotation * c;
}

float SqrDistToBox(const WorldShape& s, Vector3 p) { return (ClosestInBox(s, p) - p).SqrMagnitude(); }

// Solves the ray-sphere quadratic with its leading term dropped, which holds only for a unit d.
// With the centre at 0, r = 1, o = (0,0,-5) and d = (0,0,1): cc = 24, b = -5, disc = 1, so t = 5 -
// 1 = 4. t may be written even when the result is false for distance, so use it only on true.
bool RaySphere(Vector3 c, float r, Vector3 o, Vector3 d, float maxDist, float& t) {
    Vector3 m = o - c;
    float cc = m.SqrMagnitude() - r * r;
    if (cc <= 0) return false;  // starts inside
    float b = Vector3::Dot(m, d);
    if (b > 0) return false;  // points away
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    // With cc > 0 and b <= 0 the exact root is not negative; this catches rounding.
    if (t < 0) t = 0;
    return t <= maxDist;
}

// Separating axis test: two boxes are apart exactly when their projections are apart on one of 15
// axes, namely three face axes of each box and nine edge cross products. Any gap ends the test
// early.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    const Vector3 ax[3] = {a.rotation * Vector3::Right(), a.rotation * Vector3::Up(), a.rotation * Vector3::Forward()};
    const Vector3 bx[3] = {b.rotation * Vector3::Right(), b.rotation * Vector3::Up(), b.rotation * Vector3::Forward()};
    const float ea[3] = {a.half.x, a.half.y, a.half.z}, eb[3] = {b.half.x, b.half.y, b.half.z};
    float R[3][3], AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(ax[i], bx[j]);
            // The small addition matters when edges are nearly parallel: their cross product is
            // then close to zero, and rounding could otherwise report a gap that is not there.
            AR[i][j] = std::fabs(R[i][j]) + kEps;
        }
    Vector3 tv = b.center - a.center;
    const float t[3] = {Vector3::Dot(tv, ax[0]), Vector3::Dot(tv, ax[1]), Vector3::Dot(tv, ax[2])};
    // Axes of a, with the centre offset already in a's frame. Two aligned boxes of half extent 1
    // with centres 2.5 apart on x give 2.5 > 1 + 1, so they are separate.
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * AR[i][0] + eb[1] * AR[i][1] + eb[2] * AR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AR[0][j] + ea[1] * AR[1][j] + ea[2] * AR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
    }
    // The nine edge-edge axes A_i x B_j.
    for (int i = 0; i < 3; ++i) {
        // A cross product is perpendicular to both its edges, so the extents along A_i and B_j add
        // nothing and just the other two of each box appear. The axis is not normalised; both
        // sides of the comparison scale alike.
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AR[i2][j] + ea[i2] * AR[i1][j];
            float rb = eb[j1] * AR[i][j2] + eb[j2] * AR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Squared distance from segment ab to a box: convex along the segment, so a golden-section
// search finds its minimum.
float SegmentBoxSqrDist(Vector3 a, Vector3 b, const WorldShape& box) {
    auto f = [&](float t) { return SqrDistToBox(box, Vector3::Lerp(a, b, t)); };
    if ((b - a).SqrMagnitude() < kEps) return f(0);
    const float g = 0.618033988f;
    float lo = 0, hi = 1;
    // The golden ratio lets each step reuse one of the two earlier samples, so it costs one new
    // distance. The interval shrinks by 0.618 a step and passes 1e-5 after about 24 steps; 40 is a
    // cap.
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    // The search samples strictly between the ends, so the ends are checked separately for a
    // minimum that lies on one of them.
    return std::min({f1, f2, f(0), f(1)});
}
}  // namespace

WorldShape MakeSphere(Vector3 c, float r) {
    WorldShape s;
    s.type = ColliderShape::Sphere;
    s.center = c;
    s.radius = r;
    ComputeBounds(s);
    return s;
}

WorldShape MakeBox(Vector3 c, Vector3 half, Quaternion q) {
    WorldShape s;
    s.type = ColliderShape::Box;
    s.center = c;
    s.half = half;
    s.rotation = q;
    ComputeBounds(s);
    return s;
}

// Stores the bounds in the shape as well as returning them. Call it again after changing a field
// it reads.
Aabb ComputeBounds(WorldShape& s) {
    switch (s.type) {
        case ColliderShape::Sphere: {
            Vector3 r{s.radius, s.radius, s.radius};
            s.bounds = {s.center - r, s.center + r};
            break;
        }
        case ColliderShape::Box: {
            Vector3 ax = s.rotation * Vector3{s.half.x, 0, 0};
            Vector3 ay = s.rotation * Vector3{0, s.half.y, 0};
            Vector3 az = s.rotation * Vector3{0, 0, s.half.z};
            // Each world extent sums the absolute parts of the three rotated half axes. A cube of
            // half extent 1 turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x.
            Vector3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                      std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
            s.bounds = {s.center - e, s.center + e};
            break;
        }
        case ColliderShape::Capsule: {
            Vector3 r{s.radius, s.radius, s.radius};
            Vector3 lo{std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::min(s.a.z, s.b.z)};
            Vector3 hi{std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::max(s.a.z, s.b.z)};
            s.bounds = {lo - r, hi + r};
            break;
        }
    }
    return s.bounds;
}

// Projects p onto the line and clamps the fraction to the segment. For a = 0, b = (4,0,0) and p =
// (6,1,0), 24 / 16 = 1.5 becomes 1, giving b. The early return avoids dividing by a near-zero
// length.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float l = ab.SqrMagnitude();
    if (l < kEps) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / l, 0.0f, 1.0f);
    return a + ab * t;
}

// Finds fractions s and t along the two segments, with separate branches for one or both being
// points so that no division uses a near-zero length.
float SegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    float s, t;
    if (a <= kEps && e <= kEps) {
        c1 = p1;
        c2 = p2;
        return (c1 - c2).SqrMagnitude();
    }
    if (a <= kEps) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= kEps) {
            t = 0;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            // Nearest point on the first line to the second, clamped to the segment. Parallel
            // lines have no single answer, so s starts at 0 and t follows from it.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its segment it is pinned to that end and s is solved again for that
            // fixed point. For (0,0,0)-(4,0,0) and (1,1,0)-(1,3,0), t = -0.5 becomes 0, s = 4 / 16
            // = 0.25, and the squared distance is 1.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return (c1 - c2).SqrMagnitude();
}

Vector3 ClosestPoint(const WorldShape& s, Vector3 p) {
    switch (s.type) {
        case ColliderShape::Sphere: {
            Vector3 d = p - s.center;
            float m = d.Magnitude();
            // Returning here also keeps the division below away from m = 0.
            if (m <= s.radius) return p;
            return s.center + d * (s.radius / m);
        }
        case ColliderShape::Box:
            return ClosestInBox(s, p);
        case ColliderShape::Capsule: {
            Vector3 c = ClosestOnSegment(s.a, s.b, p);
            Vector3 d = p - c;
            float m = d.Magnitude();
            if (m <= s.radius) return p;
            return c + d * (s.radius / m);
        }
    }
    return p;
}

bool Contains(const WorldShape& s, Vector3 p) {
    switch (s.type) {
        case ColliderShape::Sphere:
            return (p - s.center).SqrMagnitude() <= s.radius * s.radius;
        case ColliderShape::Box: {
            bool inside = false;
            ClosestInBox(s, p, &inside);
            return inside;
        }
        case ColliderShape::Capsule:
            return (p - ClosestOnSegment(s.a, s.b, p)).SqrMagnitude() <= s.radius * s.radius;
    }
    return false;
}

// Writes t and normal for use only when it returns true.
bool Ray(const WorldShape& s, Vector3 o, Vector3 d, float maxDist, float& t, Vector3& normal) {
    switch (s.type) {
        case ColliderShape::Sphere:
            if (!RaySphere(s.center, s.radius, o, d, maxDist, t)) return false;
            normal = (o + d * t - s.center).Normalized();
            return true;
        case ColliderShape::Box: {
            Quaternion inv = s.rotation.Inverse();
            Vector3 lo = inv * (o - s.center), ld = inv * d;
            // Slab method: tmin is the latest entry and tmax the earliest exit over the axes so
            // far, and the ray misses once they cross. Starting tmin at 0 rejects boxes behind the
            // origin.
            float tmin = 0, tmax = maxDist;
            int axis = -1;
            float sign = 0;
            bool inside = true;
            for (int i = 0; i < 3; ++i) {
                float oi = Comp(lo, i), di = Comp(ld, i), h = Comp(s.half, i);
                if (oi < -h || oi > h) inside = false;
                // Nearly parallel to this pair of faces: the ray can hit only if it starts between
                // them, and dividing by di is avoided.
                if (std::fabs(di) < 1e-9f) {
                    if (oi < -h || oi > h) return false;
                    continue;
                }
                float t1 = (-h - oi) / di, t2 = (h - oi) / di;
                // The ray enters through the negative face unless the distances need swapping.
                // With h = 1, oi = 5 and di = -1, t1 = 6 and t2 = 4 swap, so entry is at 4 on the
                // positive face.
                float sg = -1;
                if (t1 > t2) {
                    std::swap(t1, t2);
                    sg = 1;
                }
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                    sign = sg;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (inside || axis < 0) return false;
            t = tmin;
            Vector3 n{axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
            // Only the normal needs turning back to world space; rotation keeps lengths, so t is
            // already right.
            normal = s.rotation * n;
            return true;
        }
        case ColliderShape::Capsule: {
            Vector3 ba = s.b - s.a;
            float baba = ba.SqrMagnitude();
            float r = s.radius;
            if ((o - ClosestOnSegment(s.a, s.b, o)).SqrMagnitude() <= r * r) return false;
            // Nothing found yet; not maxDist + 1, which is no bound when maxDist is infinite.
            float best = Physics::kInfinity;
            bool found = false;
            Vector3 bestN;
            if (baba > kEps) {
                // The cylinder part.
                Vector3 oa = o - s.a;
                float bard = Vector3::Dot(ba, d), baoa = Vector3::Dot(ba, oa), rdoa = Vector3::Dot(d, oa),
                      oaoa = oa.SqrMagnitude();
                // Coefficients of qa t² + 2 qb t + qc = 0 for the endless cylinder, scaled by baba
                // to avoid dividing. qa relies on d having unit length.
                float qa = baba - bard * bard, qb = baba * rdoa - baoa * bard, qc = baba * oaoa - baoa * baoa - r * r * baba;
                float h = qb * qb - qa * qc;
                // A ray along the axis has qa near 0 and is left to the end spheres.
                if (qa > kEps && h >= 0) {
                    float tc = (-qb - std::sqrt(h)) / qa;
                    float y = baoa + tc * bard;
                    // y is the hit's position along the axis times baba, so between 0 and baba it
                    // lies on the side and not beyond an end.
                    if (tc >= 0 && y > 0 && y < baba && tc <= maxDist) {
                        best = tc;
                        found = true;
                        Vector3 p = o + d * tc;
                        bestN = (p - (s.a + ba * (y / baba))).Normalized();
                    }
                }
            }
            // The end spheres also have surface buried within the cylinder; taking the smallest
            // distance keeps the outer hit.
            for (Vector3 c : {s.a, s.b}) {
                float tc;
                if (RaySphere(c, r, o, d, maxDist, tc) && (!found || tc < best)) {
                    best = tc;
                    found = true;
                    bestN = (o + d * tc - c).Normalized();
                }
            }
            if (!found) return false;
            t = best;
            normal = bestN;
            return true;
        }
    }
    return false;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (!a.bounds.Intersects(b.bounds)) return false;
    // The simpler shape first: sphere, then capsule, then box.
    if (a.type != ColliderShape::Sphere && b.type == ColliderShape::Sphere) return Overlap(b, a);
    if (a.type == ColliderShape::Box && b.type == ColliderShape::Capsule) return Overlap(b, a);
    switch (a.type) {
        case ColliderShape::Sphere: {
            // A centre inside b comes back unchanged, so the distance is 0 and the shapes overlap.
            Vector3 c = ClosestPoint(b, a.center);
            return (c - a.center).SqrMagnitude() <= a.radius * a.radius;
        }
        case ColliderShape::Capsule:
            if (b.type == ColliderShape::Capsule) {
                Vector3 c1, c2;
                float r = a.radius + b.radius;
                return SegmentSegment(a.a, a.b, b.a, b.b, c1, c2) <= r * r;
            }
            return SegmentBoxSqrDist(a.a, a.b, b) <= a.radius * a.radius;
        case ColliderShape::Box:
            return BoxBox(a, b);
    }
    return false;
}

}  // namespace engine::shapes
