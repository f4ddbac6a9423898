// CPU time per frame to cull and submit 500 animated figures (goal: under 2 ms), with the
// null renderer: the same culling, posing and instanced batching a windowed frame does,
// without the GL calls. A crowd on a field seen by the game's third-person camera (part of
// it off screen), the same crowd all in view, and the minimap's top-down view of it.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Figure.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

struct Crowd {
    Camera* follow = nullptr;
    Camera* overview = nullptr;
    Camera* minimap = nullptr;
    size_t parts = 0;

    Crowd() {
        World::Clear();
        engine::Window::SetSize(1920, 1080);
        const char* looks[] = {"Warrior", "Mage", "Archer", "ForestWolf", "SkeletonWarrior", "Greenmon", "Bandit",
                               "BattleBear", "Assassin", "FireDragon"};
        const char* states[] = {"Idle", "Walk", "Run", "Attack", "Cast", "Death"};
        for (int i = 0; i < 500; ++i) {
            Object* o = Object::Create("Figure");
            o->transform().SetPosition({(float)(i % 25) * 4 - 48, 0, (float)(i / 25) * 4 - 38});
            o->transform().SetEulerAngles({0, (float)(i * 37 % 360), 0});
            FigureLook look;
            FigureLook::Named(looks[i % 10], look);
            auto* f = o->AddComponent<Figure>(look);
            f->Play(states[i % 6], 0.2f);
            parts += f->partCount();
        }
        // Ground and a few dozen props, as a field has.
        Object* ground = Object::Create("Ground");
        ground->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box))->localScale = {140, 1, 140};
        for (int i = 0; i < 40; ++i) {
            Object* p = Object::Create("Prop");
            p->transform().SetPosition({(float)(i % 8) * 16 - 56, 1, (float)(i / 8) * 25 - 50});
            p->AddComponent<MeshRenderer>(Mesh::Primitive(i % 2 ? PrimitiveType::Cylinder : PrimitiveType::Box));
        }
        auto cam = [](Vector3 at, Vector3 euler) {
            Object* o = Object::Create("Camera");
            o->transform().SetPosition(at);
            o->transform().SetEulerAngles(euler);
            auto* c = o->AddComponent<Camera>();
            c->SetEnabled(false);  // driven by hand below
            return c;
        };
        follow = cam({0, 9, -50}, {32, 0, 0});
        overview = cam({0, 70, -95}, {40, 0, 0});
        minimap = cam({0, 100, 0}, {90, 0, 0});
        minimap->orthographic = true;
        minimap->orthographicSize = 60;
    }
    ~Crowd() { World::Clear(); }
};

void Run(benchmark::State& state, Camera* Crowd::*which) {
    Crowd crowd;
    Camera* cam = crowd.*which;
    RenderQueue q;
    Render3DStats st;
    for (auto _ : state) {
        Time::time += 1.0 / 60;  // the clips move on every frame
        st = {};
        Renderer3D::Collect(*cam, q, st);
        benchmark::DoNotOptimize(q.instanceCount());
    }
    state.counters["visible"] = st.visible;
    state.counters["culled"] = st.culled;
    state.counters["instances"] = st.instances;
    state.counters["buckets"] = (double)q.bucketCount();
    state.counters["figureParts"] = (double)crowd.parts;
}

void BM_Submit500Figures_FollowCamera(benchmark::State& s) { Run(s, &Crowd::follow); }
void BM_Submit500Figures_AllInView(benchmark::State& s) { Run(s, &Crowd::overview); }
void BM_Submit500Figures_Minimap(benchmark::State& s) { Run(s, &Crowd::minimap); }
BENCHMARK(BM_Submit500Figures_FollowCamera)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Submit500Figures_AllInView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Submit500Figures_Minimap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
