// Projectiles and skill objects in a busy field, headless: 100 shots in flight (60 arrows,
// 40 magic bullets, relaunched as they end) among 200 monsters' colliders, plus 20 skill
// objects (10 moving bombs and 10 bomb rings of 8 bombs, re-armed as they burst).
// BM_ProjectileStep times one physics step of exactly that: the contact pass and the
// projectiles' and bombs' own logic (flight, contacts, hits, bursts, relaunching).
// BM_WholeFrame times the engine's whole headless frame with everything in it, for scale.
// Goal: the projectile and skill-object step under 0.5 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "DataDir.h"
#include "engine/app/Media.h"
#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Window.h"
#include "engine/resources/Scene.h"
#include "engine/resources/Templates.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/projectiles/BulletCtrl.h"
#include "game/projectiles/MageBulletCtrl.h"
#include "game/projectiles/MoveBombCtrl.h"
#include "game/projectiles/RotateBombCtrl.h"

using engine::Object;
using engine::Vector3;

namespace {

// Monsters, shots, bombs and rings are all placed relative to this point, so moving it moves the
// whole field.
const Vector3 kCentre{0, 0, -20};

// A pointer stays in its slot after its object has gone inactive; Launch and Arm read that state
// to decide whether to replace it.
struct Field {
    std::vector<BulletCtrl*> arrows;
    std::vector<MageBulletCtrl*> bullets;
    std::vector<MoveBombCtrl*> bombs;
    std::vector<RotateBombCtrl*> rings;
};

// A point in a square of side twice the spread, at height 1. With 40, x runs from -40 to 40 and z
// from -60 to 20.
Vector3 RandomPoint(float spread) {
    return kCentre + Vector3{engine::Random::Range(-spread, spread), 1, engine::Random::Range(-spread, spread)};
}
// A level direction of length 1, so a caller can scale it: Arm multiplies it by 5.
Vector3 RandomDir() {
    float a = engine::Random::Range(0.0f, 6.2831853f);
    return {std::cos(a), 0, std::sin(a)};
}

// The slot is passed by reference and overwritten with the new arrow. An empty slot and an ended
// shot take the same path, so this serves both the first fill and every relaunch.
void Launch(BulletCtrl*& a) {
    if (a && a->object()->activeSelf()) return;
    a = BulletCtrl::GetOne(nullptr, BattleAttribute::Fire, 50, 0, 0, 0);
    a->StartMove(RandomPoint(40), RandomDir(), 30);
}
void Launch(MageBulletCtrl*& b) {
    if (b && b->object()->activeSelf()) return;
    b = MageBulletCtrl::GetOne(BattleAttribute::Water, 50, 0, 0);
    b->StartMove(RandomPoint(40), RandomDir(), 20);
}
void Arm(MoveBombCtrl*& b) {
    if (b && b->object()->activeSelf()) return;
    b = MoveBombCtrl::GetOne("MoveBombEarth");
    b->StartMove(RandomPoint(40), RandomDir() * 5, 2, BattleAttribute::Physic, 40, 3);
}

// Builds the field on the first call and hands back the same one afterwards. The engine is
// therefore started once, and repeated runs and the second benchmark carry on with the field as
// the last run left it.
Field& Setup() {
    static Field f;
    static bool done = false;
    if (done) return f;
    done = true;
    engine::SetStderrLevel(engine::LogLevel::Error);
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = bench::FreshDataDir("/tmp/zarn-bench-projectiles");
    engine::App::Init(o);
    engine::Window::Init();
    engine::InstallMedia();
    engine::InstallWorldSystems();
    GlobalCtrl::InitAllDictionary(true);
    engine::SceneManager::LoadScene("GP1003");
    engine::App::Frame(1.0 / 60);
    // Seeded after the scene load and the first frame, so numbers drawn during those can't shift
    // the placement that follows.
    engine::Random::Seed(3);

    // 200 monsters that stand and never die, a hit shape each.
    for (int i = 0; i < 200; ++i) {
        CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne("MON1004", false, nullptr);
        // Stops at the first monster that can't be had; the "monsters" counter then shows the
        // smaller number.
        if (!m) break;
        // Twenty columns 4 apart and ten rows 8 apart, the row coming from the integer division.
        // Monster 0 stands at offset (-40, -40), monster 199 at (36, 32).
        m->SetPosition(kCentre + Vector3{(i % 20) * 4.0f - 40, 0, (i / 20) * 8.0f - 40});
        m->m_hp = m->m_hpLimit = 1e12;
        m->m_battleJugeDis = 0;
        GlobalCtrl::m_listMonsterCtrl.push_back(m);
    }
    // Null slots make the Launch and Arm calls below create every object.
    f.arrows.resize(60, nullptr);
    f.bullets.resize(40, nullptr);
    f.bombs.resize(10, nullptr);
    for (auto& a : f.arrows) Launch(a);
    for (auto& b : f.bullets) Launch(b);
    for (auto& b : f.bombs) Arm(b);
    for (int i = 0; i < 10; ++i) {
        RotateBombCtrl* r = RotateBombCtrl::GetOne("RotateBombDark");
        r->StartRotate(BattleAttribute::Dark, 40, 3, 1e9f);
        // Half a unit above RandomPoint's height, so at y 1.5.
        r->transform().SetPosition(RandomPoint(40) + Vector3{0, 0.5f, 0});
        f.rings.push_back(r);
    }
    // One untimed frame with everything in place, so the new objects' first frame isn't measured.
    engine::App::Frame(1.0 / 60);
    return f;
}

// Keeps the load constant at 100 shots and 10 moving bombs. The rings are left out, as they are
// never replaced.
void Refill(Field& f) {
    for (auto& a : f.arrows) Launch(a);
    for (auto& b : f.bullets) Launch(b);
    for (auto& b : f.bombs) Arm(b);
}

// Calls the logic by hand instead of through App::Frame, which keeps the rest of the engine out of
// the time.
void BM_ProjectileStep(benchmark::State& state) {
    Field& f = Setup();
    // The bombs and rings are updated once per physics step here, so the frame time they see must
    // be the step's length, not that of the last whole frame.
    engine::Time::deltaTime = engine::Time::fixedDeltaTime;
    for (auto _ : state) {
        // Contacts come first, then each object's own logic, and refilling last, so that whatever
        // ended in this step is back for the next. Until then a slot may hold an inactive object,
        // hence the checks in the loops.
        engine::Physics::Step();
        for (BulletCtrl* a : f.arrows)
            if (a->object()->activeSelf()) a->FixedUpdate();
        for (MageBulletCtrl* b : f.bullets)
            if (b->object()->activeSelf()) b->FixedUpdate();
        for (MoveBombCtrl* b : f.bombs)
            if (b->object()->activeSelf()) b->Update();
        for (RotateBombCtrl* r : f.rings) r->Update();
        Refill(f);
    }
    // Read after the loop, so they describe the field at the end of the run and cost no measured
    // time.
    state.counters["shots"] = (double)(f.arrows.size() + f.bullets.size());
    state.counters["skillObjects"] = (double)(f.bombs.size() + f.rings.size());
    state.counters["monsters"] = (double)GlobalCtrl::m_listMonsterCtrl.size();
    state.counters["colliders"] = (double)engine::Physics::ColliderCount();
}
BENCHMARK(BM_ProjectileStep)->Unit(benchmark::kMicrosecond);

// Uses the same field, but the engine's frame drives the objects; only the refilling is done here,
// and it counts in the time.
void BM_WholeFrame(benchmark::State& state) {
    Field& f = Setup();
    for (auto _ : state) {
        engine::App::Frame(1.0 / 60);
        Refill(f);
    }
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
