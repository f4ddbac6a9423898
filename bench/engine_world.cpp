// Navigation, physics and animation costs on the demo scenes.
// Goals: a scene's geometry and mesh built under 100 ms, a path query under 50 us, 200
// agents under 1 ms per frame.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/anim/AnimEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/SceneGeometry.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "PhysicsField.h"

using namespace engine;

namespace {

// A scene whose text can't be loaded yields an empty document instead of a null dereference.
JsonDocument SceneFile(const std::string& name) {
    auto text = Resources::LoadText("Scenes/" + name);
    return text ? JsonDocument::Parse(*text) : JsonDocument();
}

// Clears the world first, so objects of the previous benchmark don't add to the scene's cost. The
// document lives until Build has returned.
void LoadScene(const std::string& name) {
    World::Clear();
    auto doc = SceneFile(name);
    SceneGeometry::Build(name, doc.Root());
}

// Points on the mesh, drawn over the scene's outdoor ground.
std::vector<Vector3> MeshPoints(int n, float x0, float x1, float z0, float z1, unsigned seed) {
    // A fixed seed repeats the same points on every run, so callers pass different seeds to get
    // starts and goals that differ.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(x0, x1), z(z0, z1);
    std::vector<Vector3> out;
    // Draws are rejected until n of them fall within 1 unit of the mesh, so the rectangle must
    // overlap walkable ground near y = 0 for the loop to end. Braces evaluate left to right, which
    // fixes x as drawn before z.
    while ((int)out.size() < n) {
        NavMeshHit hit;
        if (NavMesh::SamplePosition({x(rng), 0, z(rng)}, hit, 1.0f)) out.push_back(hit.position);
    }
    return out;
}

void BM_SceneBuild(benchmark::State& state, const char* scene) {
    SetStderrLevel(LogLevel::Warning);
    // Read and parsed once, outside the loop, so the timing covers the build alone.
    auto doc = SceneFile(scene);
    for (auto _ : state) {
        SceneGeometry::Build(scene, doc.Root());
        // Pending destroys are carried out with the clock stopped, which keeps them from piling up
        // over the iterations without counting as build time.
        state.PauseTiming();
        World::ProcessDestroys();
        state.ResumeTiming();
    }
    // Both counters describe the last build, not an average over the iterations.
    state.counters["polygons"] = SceneGeometry::navStats().polygons;
    state.counters["mesh_ms"] = SceneGeometry::navStats().milliseconds;
    World::Clear();
}
// The first name only labels the case in the report; the string is what reaches the scene
// parameter.
BENCHMARK_CAPTURE(BM_SceneBuild, GP1001, "GP1001")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneBuild, GP1003, "GP1003")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneBuild, GP1007, "GP1007")->Unit(benchmark::kMillisecond);

// 1,000 paths between random points of the home city.
void BM_PathQueries(benchmark::State& state) {
    SetStderrLevel(LogLevel::Warning);
    LoadScene("GP1001");
    auto pts = MeshPoints(2000, 205, 335, -235, -105, 1);
    NavMeshPath path;
    size_t corners = 0;
    for (auto _ : state) {
        // Query i runs from point 2i to 2i + 1, so 1,000 queries use up all 2,000 points. The
        // per_query counter assumes the same 1,000.
        for (int i = 0; i < 1000; ++i) {
            NavMesh::CalculatePath(pts[i * 2], pts[i * 2 + 1], NavMesh::AllAreas, path);
            corners += path.corners.size();
        }
    }
    // Using the sum keeps the compiler from discarding the path results.
    benchmark::DoNotOptimize(corners);
    // Seconds per query (shown with its unit prefix).
    state.counters["per_query"] =
        benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    World::Clear();
}
BENCHMARK(BM_PathQueries)->Unit(benchmark::kMillisecond);

// 200 agents walking the field for 600 frames, each given a new goal when it arrives.
void BM_Agents(benchmark::State& state) {
    SetStderrLevel(LogLevel::Warning);
    LoadScene("GP1003");
    const int n = (int)state.range(0);
    auto starts = MeshPoints(n, -70, 70, -70, 70, 2);
    auto goals = MeshPoints(4000, -70, 70, -70, 70, 3);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        Object* o = Object::Create("Agent" + std::to_string(i));
        o->transform().SetPosition(starts[i]);
        auto* a = o->AddComponent<NavMeshAgent>();
        a->speed = 3.5f;
        // Priorities cycle through 20 to 59, agent 40 starting again at 20, so neighbours in the
        // crowd differ in who gives way.
        a->avoidancePriority = 20 + i % 40;
        a->SetDestination(goals[i]);
        agents.push_back(a);
    }
    // The first n goals are already handed out, so replacements start at index n and wrap round
    // after 4,000.
    size_t next = n;
    for (auto _ : state) {
        // 600 steps of 1/60 are 10 simulated seconds per iteration, and per_frame divides by the
        // same 600. The agents carry on from where the last iteration left them.
        for (int f = 0; f < 600; ++f) {
            NavMeshAgent::UpdateAll(1.0f / 60);
            for (auto* a : agents)
                if (a->remainingDistance() < 0.5f) a->SetDestination(goals[next++ % goals.size()]);
        }
    }
    // Seconds per frame (shown with its unit prefix: "412u" is 412 us).
    state.counters["per_frame"] =
        benchmark::Counter(600.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    World::Clear();
}
BENCHMARK(BM_Agents)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

// The crowd step alone (no goal bookkeeping), per frame.
void BM_AgentStep(benchmark::State& state) {
    SetStderrLevel(LogLevel::Warning);
    LoadScene("GP1003");
    auto starts = MeshPoints(200, -70, 70, -70, 70, 4);
    auto goals = MeshPoints(200, -70, 70, -70, 70, 5);
    for (int i = 0; i < 200; ++i) {
        Object* o = Object::Create("Agent");
        o->transform().SetPosition(starts[i]);
        o->AddComponent<NavMeshAgent>()->SetDestination(goals[i]);
    }
    for (auto _ : state) NavMeshAgent::UpdateAll(1.0f / 60);
    World::Clear();
}
// Agents get no new goal on arrival, so the count is fixed at 600 steps, 10 simulated seconds. A
// count chosen by the library could run on and time a crowd that has already arrived.
BENCHMARK(BM_AgentStep)->Unit(benchmark::kMicrosecond)->Iterations(600);

// One physics step with 300 moving colliders (a third of them triggers) among 200 walls.
void BM_PhysicsStep(benchmark::State& state) {
    bench::PhysicsField f(300, false);
    for (auto _ : state) {
        // Moving the colliders is part of the timed work, along with the step itself.
        f.Move();
        Physics::Step();
    }
    state.counters["contacts"] = Physics::ContactCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// Ray casts in the home city (walls, shops, props), 100 units long.
void BM_Raycast(benchmark::State& state) {
    SetStderrLevel(LogLevel::Warning);
    LoadScene("GP1001");
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> x(205, 335), z(-235, -105), a(0, 6.28f);
    int hits = 0;
    for (auto _ : state) {
        float ang = a(rng);
        // The direction has length 1 for any angle, so 100 is the true reach in world units.
        // Drawing the random numbers and taking the sine and cosine are timed as well.
        hits += Physics::Raycast({x(rng), 1, z(rng)}, {std::cos(ang), 0, std::sin(ang)}, 100);
    }
    benchmark::DoNotOptimize(hits);
    World::Clear();
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

// 500 animators with a clip event each loop.
class Stepper : public Behaviour {
public:
    void Step() { ++steps; }
    int steps = 0;
};
// Makes Step callable from clip events; the name must match the "function" entries in the JSON
// below.
ZARN_ANIM_EVENT(Stepper, Step);

// Half the figures loop Idle (60 frames, one event) and half Run (36 frames, two events). That
// comes to about 250/60 + 500/36, or 18 events in an average frame.
void BM_Animators(benchmark::State& state) {
    SetStderrLevel(LogLevel::Warning);
    World::Clear();
    auto doc = JsonDocument::Parse(R"({"states": [
        {"name": "Idle", "length": 1, "animState": 0, "events": [{"time": 0.5, "function": "Step"}]},
        {"name": "Run", "length": 0.6, "animState": 1, "events": [{"time": 0.1, "function": "Step"}, {"time": 0.4, "function": "Step"}]}]})");
    std::string err;
    auto ctrl = AnimatorController::Parse(doc.Root(), err);
    std::vector<Animator*> all;
    for (int i = 0; i < 500; ++i) {
        Object* o = Object::Create("Figure");
        // The Stepper sits on the same object as the Animator, to receive its clip events.
        o->AddComponent<Stepper>();
        auto* a = o->AddComponent<Animator>();
        a->SetController(ctrl);
        // Even figures get 0 and odd ones 1, the animState values of Idle and Run above.
        a->SetInteger("AnimState", i % 2);
        all.push_back(a);
    }
    for (auto _ : state) Animator::UpdateAll(1.0f / 60);
    World::Clear();
}
BENCHMARK(BM_Animators)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
