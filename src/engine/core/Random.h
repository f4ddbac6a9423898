#pragma once
// The engine's random generator (the game's saved pre-rolled queues are separate).
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t Next();
    // Integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Real in [min, max].
    static float Range(float min, float max);
    static float Value();  // [0, 1]
    static Vector2 InsideUnitCircle();
};

}  // namespace engine
