/*
 * Keeps one generator state shared by the whole process. Integers, reals and points all draw from
 * Next, so a sequence repeats only with the same seed and the same order of calls.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
// xoshiro256** seeded through splitmix64: fast and the same on every machine.
uint64_t g_s[4];
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
struct Init {
    Init() { Random::Seed(0x5eed); }
} g_init;
}  // namespace

void Random::Seed(uint64_t seed) {
    // SplitMix advances the local seed on each pass, so the four words differ.
    for (auto& s : g_s) s = SplitMix(seed);
}

uint64_t Random::Next() {
    uint64_t result = Rotl(g_s[1] * 5, 7) * 9;
    uint64_t t = g_s[1] << 17;
    g_s[2] ^= g_s[0];
    g_s[3] ^= g_s[1];
    g_s[1] ^= g_s[2];
    g_s[0] ^= g_s[3];
    g_s[2] ^= t;
    g_s[3] = Rotl(g_s[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = (uint64_t)((int64_t)maxExclusive - min);
    // Range(-2, 3) has span 5; remainders 0 to 4 become -2 to 2.
    return (int)(min + (int64_t)(Next() % span));
}

float Random::Value() { return (float)((Next() >> 40) / (double)((1ull << 24) - 1)); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Vector2 Random::InsideUnitCircle() {
    // The square root spreads points evenly by area: a draw of 0.25 gives radius 0.5.
    float a = Range(0.0f, 2 * kPi), r = std::sqrt(Value());
    return {std::cos(a) * r, std::sin(a) * r};
}

}  // namespace engine
