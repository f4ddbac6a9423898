// Physics queries in a busy field: 200 static walls and up to 300 moving colliders that
// move every physics step, as monsters and projectiles do. Goals: a ray cast under 1 us,
// an overlap query under 2 us, a step with 300 moving triggers under 0.3 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "PhysicsField.h"

using namespace engine;

namespace {

constexpr int kQueriesPerStep = 256;


// Per iteration: every collider moves, a physics step, then a batch of queries (timed).
template <typename Q>
void RunQueries(benchmark::State& state, Q&& query) {
    bench::PhysicsField f((int)state.range(0), false);
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> x(-60, 60), a(0, 6.28f);
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.Move();
        Physics::Step();
        state.ResumeTiming();
        for (int i = 0; i < kQueriesPerStep; ++i) hits += query(Vector3{x(rng), 1, x(rng)}, a(rng));
    }
    benchmark::DoNotOptimize(hits);
    state.counters["per_query"] = benchmark::Counter(
        (double)state.iterations() * kQueriesPerStep, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Line of sight: 30 units in a random direction on the ground plane.
void BM_Raycast(benchmark::State& state) {
    RunQueries(state, [](Vector3 o, float ang) {
        RaycastHit hit;
        return (int)Physics::Raycast(o, {std::cos(ang), 0, std::sin(ang)}, hit, 30);
    });
}
BENCHMARK(BM_Raycast)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

// A hit shape: a sphere of radius 2.
void BM_OverlapSphere(benchmark::State& state) {
    RunQueries(state, [](Vector3 o, float) { return (int)Physics::OverlapSphere(o, 2).size(); });
}
BENCHMARK(BM_OverlapSphere)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

// The worst case for the moving grid: one collider moves before every ray cast (a monster
// steps, then looks), so each query first finds which transforms changed.
void BM_RaycastAfterEachMove(benchmark::State& state) {
    bench::PhysicsField f((int)state.range(0), false);
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> x(-60, 60), a(0, 6.28f);
    int hits = 0;
    size_t k = 0;
    for (auto _ : state) {
        Object* m = f.movers[k++ % f.movers.size()];
        m->transform().Translate({0.05f, 0, 0.05f});
        float ang = a(rng);
        hits += Physics::Raycast(Vector3{x(rng), 1, x(rng)}, {std::cos(ang), 0, std::sin(ang)}, 30);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastAfterEachMove)->Arg(300)->Unit(benchmark::kMicrosecond);

// A physics step with every moving collider a trigger.
void BM_StepMovingTriggers(benchmark::State& state) {
    bench::PhysicsField f((int)state.range(0), true);
    long allocs = bench::Allocations();
    for (auto _ : state) {
        f.Move();
        Physics::Step();
    }
    state.counters["allocs_per_step"] = (double)(bench::Allocations() - allocs) / (double)state.iterations();
    state.counters["contacts"] = (double)Physics::ContactCount();
}
BENCHMARK(BM_StepMovingTriggers)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
