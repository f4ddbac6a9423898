#pragma once
// Internal to the 3D drawing: a number of template and scene data within limits (the other
// readers are JsonValue's own). False, leaving `out` alone, when it is missing or bad.
#include "engine/resources/Json.h"

namespace engine::render3d {

// A float within [lo, hi].
inline bool ReadFloatIn(JsonValue v, float lo, float hi, float& out) {
    float f;
    if (!v.ReadFloat(f) || f < lo || f > hi) return false;
    out = f;
    return true;
}

}  // namespace engine::render3d
