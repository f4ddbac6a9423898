// Engine overhead of one frame with many active behaviours (each does almost nothing).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {
class Ticker : public engine::Behaviour {
public:
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
    void FixedUpdate() override { ++ticks; }
    long ticks = 0;
};

class Stepper : public engine::Behaviour {
public:
    engine::Routine Loop() {
        for (;;) co_await engine::NextFrame{};
    }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
    engine::World::Clear();
    engine::Time::Reset();
    const int n = (int)state.range(0);
    for (int i = 0; i < n; ++i) engine::Object::Create("B" + std::to_string(i))->AddComponent<Ticker>();
    // A tenth of them also run a step routine each frame.
    for (int i = 0; i < n / 10; ++i) {
        auto* s = engine::Object::Create("R" + std::to_string(i))->AddComponent<Stepper>();
        s->StartRoutine(s->Loop());
    }
    engine::App::Frame(1.0 / 60);
    long allocs = bench::Allocations();
    for (auto _ : state) engine::App::Frame(1.0 / 60);
    state.counters["allocs_per_frame"] = (double)(bench::Allocations() - allocs) / (double)state.iterations();
    state.counters["behaviours"] = n + n / 10;
    engine::World::Clear();
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
