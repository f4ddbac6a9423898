// The HUD of a crowded field, headless: 200 monsters' bars following moving units and 1,500
// damage texts alive over them, 12 new ones shown and 12 old ones ended every frame (the
// field's rate). BM_HudPlace times the game's per-frame HUD code (each bar placed at its
// unit's screen point, each text's update); BM_HudDraw times the UI pass of the frame: the
// canvases' layout, their walk and the draw lists (the null renderer batches in full).
// Counters: allocations a frame. Goal: the two together well under 1 ms, no allocation.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "HeadlessGame.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/resources/Scene.h"
#include "engine/resources/Templates.h"
#include "engine/ui/EventSystem.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/HUD_Blood.h"
#include "game/hero/HUD_Damage.h"

using engine::Object;
using engine::Vector3;

namespace {

constexpr int kUnits = 200, kTexts = 1500, kNewEachFrame = 12;

struct Hud {
    std::vector<Object*> units;
    std::vector<HUD_Blood*> bars;
    std::vector<HUD_Damage*> texts;  // oldest first, as a ring
    size_t oldest = 0;
    int frame = 0;
    engine::DrawList list;
    std::vector<std::string> numbers;
};

Hud& Setup() {
    static Hud h;
    static bool done = false;
    if (done) return h;
    done = true;
    if (!bench::StartHeadlessGame("/tmp/zarn-bench-hud")) std::exit(1);
    engine::SceneManager::LoadScene("GP1003");
    engine::App::Frame(1.0 / 60);
    GlobalCtrl::InitCenterTips();
    Object::DontDestroyOnLoad(engine::Templates::Instantiate("CameraFocus"));
    engine::App::Frame(1.0 / 60);
    for (int i = 0; i < kUnits; ++i) {
        Object* u = Object::Create("Unit");
        h.units.push_back(u);
        h.bars.push_back(HUD_Blood::GetOne(i % 4 != 0, i % 4 ? "" : "12"));
    }
    for (int i = 0; i < 1000; ++i) h.numbers.push_back(std::to_string(100 + i * 7));
    for (int i = 0; i < kTexts; ++i)
        h.texts.push_back(HUD_Damage::GetOne(&h.units[(size_t)i % kUnits]->transform(), h.numbers[(size_t)i % 1000],
                                             i % 9 ? 50 : 70, 1, 0, 1e6f, i % 9 == 0));
    return h;
}

// A frame's time passes (the texts rise, grow and fade on it) and the units walk around the
// camera's focus.
void MoveUnits(Hud& h) {
    ++h.frame;
    ++engine::Time::frameCount;
    engine::Time::unscaledTime += 1.0 / 60;
    engine::Time::deltaTime = 1.0f / 60;
    engine::Camera* cam = CameraCtrl::m_camera;
    Vector3 focus = cam ? cam->transform().position() + cam->transform().forward() * 14 : Vector3{};
    for (int i = 0; i < kUnits; ++i) {
        float a = (float)i * 0.7f + (float)h.frame * 0.01f;
        h.units[(size_t)i]->transform().SetPosition(focus + Vector3{std::cos(a) * (3 + i % 9), 0, std::sin(a) * (3 + i % 7)});
    }
}

// What the field does each frame: bars placed, texts moved, a few ended and a few new.
void PlaceHud(Hud& h) {
    engine::Camera* cam = CameraCtrl::m_camera;
    for (int i = 0; i < kUnits; ++i)
        h.bars[(size_t)i]->SetScreenPosition(
            cam ? cam->WorldToScreenPoint(h.units[(size_t)i]->transform().position() + Vector3{0, 2, 0}) : Vector3{0, 0, -1});
    for (int k = 0; k < kNewEachFrame; ++k) {
        HUD_Damage*& slot = h.texts[h.oldest];
        slot->Recycle();
        const size_t n = (size_t)(h.frame * kNewEachFrame + k);
        slot = HUD_Damage::GetOne(&h.units[n % kUnits]->transform(), h.numbers[n % 1000], n % 9 ? 50 : 70, 1, 0, 1e6f,
                                  n % 9 == 0);
        h.oldest = (h.oldest + 1) % h.texts.size();
    }
    HUD_Damage::StepAll();
}

void BM_HudPlace(benchmark::State& state) {
    Hud& h = Setup();
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MoveUnits(h);
        state.ResumeTiming();
        const long a0 = bench::ThreadAllocations();
        PlaceHud(h);
        allocations += bench::ThreadAllocations() - a0;
        ++frames;
    }
    state.counters["allocations"] = (double)allocations / (double)std::max(1L, frames);
    state.counters["texts"] = HUD_Damage::LiveCount();
}
BENCHMARK(BM_HudPlace)->Unit(benchmark::kMicrosecond);

void BM_HudDraw(benchmark::State& state) {
    Hud& h = Setup();
    long allocations = 0, frames = 0;
    size_t quads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MoveUnits(h);
        PlaceHud(h);
        h.list.Clear();
        state.ResumeTiming();
        const long a0 = bench::ThreadAllocations();
        engine::EventSystem::Draw(h.list, (float)engine::Window::height());
        allocations += bench::ThreadAllocations() - a0;
        ++frames;
        quads = h.list.quadCount();
    }
    state.counters["allocations"] = (double)allocations / (double)std::max(1L, frames);
    state.counters["quads"] = (double)quads;
}
BENCHMARK(BM_HudDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
