// Monsters in a field, headless: 200 live bandits of the demo tables chasing one hero who
// walks a circle on GP1003 (targeting, timers, status counts, HP bars placed by a camera,
// destinations set, attacks started). Reported apart: the monsters' own logic per frame,
// the navigation agents' step and the animators' step; and one pool reuse (a recycle and
// a GetOne of a parked monster).
// Goals: monster logic under 1 ms per frame; a pool reuse under 20 us.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/resources/Scene.h"
#include "game/content/GameValue.h"
#include "game/content/Monster.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"

namespace {

constexpr int kMonsters = 200;
const engine::Vector3 kCentre{0, 0, -30};

struct Field {
    std::vector<CommonMonsterCtrl*> monsters;
    PlayerCtrl* hero = nullptr;
    double angle = 0;
};

Field& TheField() {
    static Field f = [] {
        Field f;
        engine::SetStderrLevel(engine::LogLevel::Warning);
        engine::InstallWorldSystems();
        GlobalCtrl::InitAllDictionary(true);
        if (GlobalCtrl::m_contentError || !GlobalCtrl::m_dicMonster.count("MON1007")) {
            std::fprintf(stderr, "the demo tables did not build\n");
            std::exit(1);
        }
        for (int& e : GameValue::m_exp) e = 1 << 30;
        engine::SceneManager::LoadScene("GP1003");
        engine::App::Frame(1.0 / 60);
        engine::Object* cam = engine::Object::Create("Camera");
        cam->transform().SetPosition(kCentre + engine::Vector3{0, 14, -12});
        cam->transform().LookAt(kCentre);
        CameraCtrl::m_camera = cam->AddComponent<engine::Camera>();
        CameraCtrl::m_transform = &cam->transform();
        engine::Object* h = engine::Object::Create("Hero");
        h->transform().SetPosition(kCentre);
        f.hero = h->AddComponent<PlayerCtrl>();
        Player::m_playerCtrl.Reset(f.hero);
        for (int i = 0; i < kMonsters; ++i) {
            CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne("MON1007", false, nullptr);
            float a = (float)i / kMonsters * 6.2831853f;
            float r = 4 + (float)(i % 5);
            m->SetPosition(GlobalCtrl::GetNavMeshPoint(kCentre + engine::Vector3{std::cos(a) * r, 0, std::sin(a) * r}, 5));
            m->m_battleJugeDis = 100;  // all of them chase
            m->SetEnabled(false);      // stepped by the benchmark, not by the frame
            GlobalCtrl::m_listMonsterCtrl.push_back(m);
            f.monsters.push_back(m);
        }
        return f;
    }();
    return f;
}

// One fixed step of scaled time; the hero walks a circle of radius 6 once every 20 s.
void Tick(Field& f) {
    constexpr float dt = 1.0f / 60;
    engine::Time::deltaTime = dt;
    engine::Time::time += dt;
    ++engine::Time::frameCount;
    f.angle += dt * 6.2831853 / 20;
    f.hero->transform().SetPosition(kCentre + engine::Vector3{(float)std::cos(f.angle) * 6, 0, (float)std::sin(f.angle) * 6});
}

void MonsterLogic(Field& f) {
    for (CommonMonsterCtrl* m : f.monsters) m->Update();
}

void BM_MonsterLogic200(benchmark::State& state) {
    Field& f = TheField();
    for (auto _ : state) {
        state.PauseTiming();
        Tick(f);
        engine::NavMeshAgent::UpdateAll(engine::Time::deltaTime);
        engine::Animator::UpdateAll(engine::Time::deltaTime);
        state.ResumeTiming();
        MonsterLogic(f);
    }
    int attacking = 0;
    for (CommonMonsterCtrl* m : f.monsters) attacking += m->m_attackTime > 0;
    state.counters["busy"] = attacking;
}
BENCHMARK(BM_MonsterLogic200)->Unit(benchmark::kMicrosecond)->Iterations(1200);

void BM_NavAgentStep200(benchmark::State& state) {
    Field& f = TheField();
    for (auto _ : state) {
        state.PauseTiming();
        Tick(f);
        MonsterLogic(f);
        state.ResumeTiming();
        engine::NavMeshAgent::UpdateAll(engine::Time::deltaTime);
        state.PauseTiming();
        engine::Animator::UpdateAll(engine::Time::deltaTime);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NavAgentStep200)->Unit(benchmark::kMicrosecond)->Iterations(1200);

void BM_AnimatorStep200(benchmark::State& state) {
    Field& f = TheField();
    for (auto _ : state) {
        state.PauseTiming();
        Tick(f);
        MonsterLogic(f);
        engine::NavMeshAgent::UpdateAll(engine::Time::deltaTime);
        state.ResumeTiming();
        engine::Animator::UpdateAll(engine::Time::deltaTime);  // the attack events fire here
    }
}
BENCHMARK(BM_AnimatorStep200)->Unit(benchmark::kMicrosecond)->Iterations(1200);

void BM_PoolReuse(benchmark::State& state) {
    Field& f = TheField();
    CommonMonsterCtrl* m = f.monsters.back();
    for (auto _ : state) {
        m->Recycle();
        m = CommonMonsterCtrl::GetOne("MON1007", false, nullptr);
        m->SetPosition(kCentre + engine::Vector3{5, 0, 0});
        benchmark::DoNotOptimize(m);
    }
    f.monsters.back() = m;
}
BENCHMARK(BM_PoolReuse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
