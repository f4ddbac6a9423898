// Frame time when a stored preference changes in every frame (money at each pick-up)
// against frames where none changes. The frame does a little work of its own; the figures
// are the median and p99 of single frames. Goal: the same p99 with and without the change.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

namespace {

class Ticker : public engine::Behaviour {
public:
    void Update() override { ++ticks; }
    long ticks = 0;
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, (size_t)(p * (double)(v.size() - 1) + 0.5))];
}

void BM_FrameWithPrefChange(benchmark::State& state) {
    const bool change = state.range(0) != 0;
    engine::SetStderrLevel(engine::LogLevel::Warning);
    char tmpl[] = "/tmp/zarn-bench-prefs-XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string dir = tmpl;
    engine::World::Clear();
    engine::Prefs::Open(dir + "/prefs.json");
    // A store the size of a career's: counters and a few texts.
    for (int i = 0; i < 40; ++i) engine::Prefs::SetInt("Counter" + std::to_string(i), i * 37);
    engine::Prefs::SetString("VersionTag", "0.1.0");
    engine::Prefs::Save();
    for (int i = 0; i < 2000; ++i) engine::Object::Create("T")->AddComponent<Ticker>();
    std::vector<double> frames;
    int money = 0;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = clock::now();
        if (change) engine::Prefs::SetInt("Money", ++money);
        engine::App::Frame(1.0 / 60);
        frames.push_back(std::chrono::duration<double, std::micro>(clock::now() - t0).count());
    }
    engine::Prefs::Close();
    engine::World::Clear();
    std::filesystem::remove_all(dir);
    state.counters["median_us"] = Percentile(frames, 0.5);
    state.counters["p99_us"] = Percentile(frames, 0.99);
    state.counters["max_us"] = Percentile(frames, 1.0);
}
BENCHMARK(BM_FrameWithPrefChange)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
