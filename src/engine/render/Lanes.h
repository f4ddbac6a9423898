#pragma once
// Four floats worked on together: the compiler's vector type, one register where the machine
// has them. Each lane does what the same float code does, so results match it bit for bit.
#include <cstring>

namespace engine::lanes {

typedef float F4 __attribute__((vector_size(16)));

inline F4 Load(const float* at) {
    F4 v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
inline void Store(float* at, F4 v) { std::memcpy(at, &v, sizeof v); }
inline F4 Splat(float f) { return F4{f, f, f, f}; }

}  // namespace engine::lanes
