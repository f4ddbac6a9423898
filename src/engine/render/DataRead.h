#pragma once
// Internal to the 3D drawing: reading numbers, vectors and colours of template and scene
// data. Each returns false, leaving `out` alone, when the value is missing or bad.
#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "engine/resources/Json.h"

namespace engine::render3d {

inline bool ReadFloat(JsonValue v, float& out) {
    float f;
    if (!v.IsValid() || !cell::ParseFloat(v.Text(), f) || !std::isfinite(f)) return false;
    out = f;
    return true;
}

// A float within [lo, hi].
inline bool ReadFloatIn(JsonValue v, float lo, float hi, float& out) {
    float f;
    if (!ReadFloat(v, f) || f < lo || f > hi) return false;
    out = f;
    return true;
}

inline bool ReadVec3(JsonValue v, Vector3& out) {
    if (!v.IsArray() || v.Size() != 3) return false;
    float f[3];
    for (size_t i = 0; i < 3; ++i)
        if (!ReadFloat(v[i], f[i])) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
inline bool ReadColor(JsonValue v, Color& out) {
    if (v.IsText() && !v.Text().empty() && v.Text()[0] == '#') {
        std::string_view t = v.Text().substr(1);
        if (t.size() != 6 && t.size() != 8) return false;
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < t.size() / 2; ++i) {
            int n = 0;
            for (int k = 0; k < 2; ++k) {
                char ch = t[i * 2 + k];
                int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
                if (d < 0) return false;
                n = n * 16 + d;
            }
            c[i] = n / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4)) return false;
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.Size(); ++i)
        if (!ReadFloatIn(v[i], 0, 1, f[i])) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

inline bool ReadBool(JsonValue v, bool& out) {
    if (!v.IsValid()) return false;
    std::string_view t = v.Text();
    if (t == "true" || t == "1") out = true;
    else if (t == "false" || t == "0") out = false;
    else return false;
    return true;
}

}  // namespace engine::render3d
