// Engine overhead of one frame with many active behaviours (each does almost nothing), next
// to a plain loop making the same calls.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <vector>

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

// A plain step routine without the engine: resumed by the loop below once a frame.
struct BareRoutine {
    struct promise_type {
        BareRoutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

BareRoutine BareLoop(long& steps) {
    for (;;) {
        ++steps;
        co_await std::suspend_always{};
    }
}

// The same calls as the frame above without the engine around them: the same behaviours'
// Update and LateUpdate each frame and FixedUpdate as often as the fixed step falls due,
// called from a plain list, and a tenth as many plain routines resumed. What the engine's
// frame costs beyond this is its own (goal: the frame at most 1.5 times this loop).
void BM_BareLoopSameCalls(benchmark::State& state) {
    engine::World::Clear();
    engine::Time::Reset();
    const int n = (int)state.range(0);
    std::vector<Ticker*> list;  // through the class, whose callbacks are public
    for (int i = 0; i < n; ++i) list.push_back(engine::Object::Create("B" + std::to_string(i))->AddComponent<Ticker>());
    long steps = 0;
    std::vector<BareRoutine> routines;
    for (int i = 0; i < n / 10; ++i) routines.push_back(BareLoop(steps));
    double fixedDue = 0;
    for (auto _ : state) {
        fixedDue += 1.0 / 60;
        while (fixedDue >= engine::Time::fixedDeltaTime) {
            fixedDue -= engine::Time::fixedDeltaTime;
            for (Ticker* b : list) b->FixedUpdate();
        }
        for (Ticker* b : list) b->Update();
        for (BareRoutine& r : routines) r.handle.resume();
        for (Ticker* b : list) b->LateUpdate();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(steps);
    for (BareRoutine& r : routines) r.handle.destroy();
    state.counters["behaviours"] = n + n / 10;
    engine::World::Clear();
}
BENCHMARK(BM_BareLoopSameCalls)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
