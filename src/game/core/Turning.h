#pragma once
// The turning and distance rules monsters and summons share: the angle between two
// directions, one frame's step of a turn, and the target distance that counts height four
// times.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace turning {

// Angle in degrees between two directions; 0 when either is (nearly) zero.
inline float AngleBetween(engine::Vector3 a, engine::Vector3 b) {
    double n = std::sqrt((double)a.SqrMagnitude() * (double)b.SqrMagnitude());
    if (n < 1e-15) return 0;
    double c = std::clamp((double)engine::Vector3::Dot(a, b) / n, -1.0, 1.0);
    return (float)(std::acos(c) * 57.29578);
}

inline void SetForward(engine::Transform& t, engine::Vector3 forward) {
    if (forward.SqrMagnitude() < 1e-12f) return;
    t.SetRotation(engine::Quaternion::LookRotation(forward));
}

// One frame of a turn toward `rotateVec`: 0.15 of the way, by way of the right side when
// the aim is straight behind; within 3 degrees it faces the aim exactly. True when done.
inline bool TurnStep(engine::Transform& t, engine::Vector3 rotateVec) {
    engine::Vector3 forward = t.forward();
    float a = AngleBetween(forward, rotateVec);
    bool degenerate = std::sqrt((double)forward.SqrMagnitude() * (double)rotateVec.SqrMagnitude()) < 1e-15;
    if (a > 3 && !degenerate) {
        engine::Vector3 aim = std::fabs(a - 180) < 1 ? t.right() : rotateVec;
        engine::Vector3 next = forward + (aim - forward) * 0.15f;
        SetForward(t, AngleBetween(next, forward) > a ? aim : next);
        return false;
    }
    SetForward(t, rotateVec);
    return true;
}

// Squared distance with height differences counted four times.
inline float TargetDistanceSqr(engine::Vector3 a, engine::Vector3 b) {
    float dx = a.x - b.x, dy = 4 * (a.y - b.y), dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace turning
