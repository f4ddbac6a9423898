// Cost of taking many behaviours out of the frame walk at once, as pools do at a place
// change: deactivating N objects, re-activating them, and destroying them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {
class Ticker : public engine::Behaviour {
public:
    void Update() override { ++ticks; }
    long ticks = 0;
};

std::vector<engine::Object*> MakeObjects(int n) {
    std::vector<engine::Object*> objs;
    objs.reserve(n);
    for (int i = 0; i < n; ++i) {
        auto* o = engine::Object::Create("B" + std::to_string(i));
        o->AddComponent<Ticker>();
        objs.push_back(o);
    }
    return objs;
}

// Deactivates every object in creation order (the pool's recycle at a place change).
void BM_DisableAll(benchmark::State& state) {
    engine::World::Clear();
    const int n = (int)state.range(0);
    auto objs = MakeObjects(n);
    for (auto _ : state) {
        for (auto* o : objs) o->SetActive(false);
        state.PauseTiming();
        engine::App::Frame(1.0 / 60);
        for (auto* o : objs) o->SetActive(true);
        engine::App::Frame(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["disables"] = n;
    engine::World::Clear();
}
BENCHMARK(BM_DisableAll)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

// Deactivates every other object from inside an Update walk, then steps a frame.
class Disabler : public engine::Behaviour {
public:
    void Update() override {
        for (auto* o : *targets) o->SetActive(false);
    }
    std::vector<engine::Object*>* targets = nullptr;
};

void BM_DisableDuringWalk(benchmark::State& state) {
    engine::World::Clear();
    const int n = (int)state.range(0);
    auto objs = MakeObjects(n);
    std::vector<engine::Object*> half;
    for (int i = 0; i < n; i += 2) half.push_back(objs[i]);
    auto* d = engine::Object::Create("Disabler");
    d->AddComponent<Disabler>()->targets = &half;
    d->SetActive(false);
    engine::App::Frame(1.0 / 60);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto* o : half) o->SetActive(true);
        d->SetActive(true);
        state.ResumeTiming();
        engine::App::Frame(1.0 / 60);
        state.PauseTiming();
        d->SetActive(false);
        state.ResumeTiming();
    }
    state.counters["disables"] = (double)half.size();
    engine::World::Clear();
}
BENCHMARK(BM_DisableDuringWalk)->Arg(16000)->Unit(benchmark::kMillisecond);

// Destroys every object in one frame.
void BM_DestroyAll(benchmark::State& state) {
    const int n = (int)state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        engine::World::Clear();
        auto objs = MakeObjects(n);
        engine::App::Frame(1.0 / 60);
        state.ResumeTiming();
        for (auto* o : objs) engine::Object::Destroy(o);
        engine::App::Frame(1.0 / 60);
    }
    state.counters["destroys"] = n;
    engine::World::Clear();
}
BENCHMARK(BM_DestroyAll)->Arg(16000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
