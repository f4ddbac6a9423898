// Monsters in a field, headless: 200 live bandits of the demo tables chasing one hero who
// walks a circle on GP1003 (targeting, timers, status counts, HP bars placed by a camera,
// destinations set, attacks started). Reported apart: the monsters' own logic per frame,
// the navigation agents' step and the animators' step; and one pool reuse (a recycle and
// a GetOne of a parked monster). Then 200 close-combat monsters of every melee kind in the
// tables, five around each of forty summons, swinging: their logic together with the
// animators' step, where the hit events test their shapes against every unit and strike.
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
#include "game/allies/SummonCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/monsters/MeleeCycle.h"
#include "game/player/Player.h"

namespace {

constexpr int kMonsters = 200;
const engine::Vector3 kCentre{0, 0, -30};

struct Field {
    std::vector<CommonMonsterCtrl*> monsters;
    PlayerCtrl* hero = nullptr;
    double angle = 0;
};

bool g_banditsMade = false;

void SetUpWorld() {
    static bool done = [] {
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
        return true;
    }();
    (void)done;
}

Field& TheField() {
    static Field f = [] {
        Field f;
        SetUpWorld();
        g_banditsMade = true;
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

// One step; the hero walks a circle of radius 6 once every 20 s.
// One fixed step of scaled time.
void Step() {
    engine::Time::deltaTime = 1.0f / 60;
    engine::Time::time += engine::Time::deltaTime;
    ++engine::Time::frameCount;
}

void Tick(Field& f) {
    constexpr float dt = 1.0f / 60;
    Step();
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

// Forty summons a grid apart, each with five melee monsters of the tables' kinds in turn
// standing within reach of it.
struct MeleeField {
    std::vector<CommonMonsterCtrl*> monsters;
    std::vector<SummonCtrl*> targets;
    int kinds = 0;  // melee rows of the tables the monsters were drawn from
};

MeleeField& TheMeleeField() {
    static MeleeField f = [] {
        MeleeField f;
        SetUpWorld();
        if (g_banditsMade)
            for (CommonMonsterCtrl* m : TheField().monsters) m->Recycle();
        GlobalCtrl::m_listMonsterCtrl.clear();
        std::vector<std::string> ids;
        for (const auto& [id, def] : GlobalCtrl::m_dicMonster) {
            if (def->m_isBoss) continue;
            CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(id, false, nullptr);
            if (!m) continue;
            if (dynamic_cast<MeleeCycle*>(m)) ids.push_back(id);
            m->Recycle();
        }
        f.kinds = (int)ids.size();
        for (int t = 0; t < kMonsters / 5; ++t) {
            engine::Vector3 at = GlobalCtrl::GetNavMeshPoint(
                kCentre + engine::Vector3{(float)(t % 8 - 4) * 6, 0, (float)(t / 8 - 2) * 6}, 3);
            engine::Object* o = engine::Object::Create("Target");
            o->transform().SetPosition(at);
            SummonCtrl* s = o->AddComponent<SummonCtrl>();
            s->m_hp = 100;
            GlobalCtrl::m_listSummonCtrl.push_back(s);
            f.targets.push_back(s);
            for (int k = 0; k < 5; ++k) {
                CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(ids[(t * 5 + k) % ids.size()], false, nullptr);
                float a = (float)k / 5 * 6.2831853f;
                m->SetPosition(at + engine::Vector3{std::cos(a), 0, std::sin(a)} * 1.3f);
                m->m_battleJugeDis = 4;
                GlobalCtrl::m_listMonsterCtrl.push_back(m);
                f.monsters.push_back(m);
            }
        }
        return f;
    }();
    return f;
}

void BM_MeleeAttack200(benchmark::State& state) {
    MeleeField& f = TheMeleeField();
    int swings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Step();
        engine::NavMeshAgent::UpdateAll(engine::Time::deltaTime);
        state.ResumeTiming();
        for (CommonMonsterCtrl* m : f.monsters) m->Update();
        engine::Animator::UpdateAll(engine::Time::deltaTime);  // the hit and end events
        state.PauseTiming();
        for (CommonMonsterCtrl* m : f.monsters) swings += m->m_attackTime > 2;
        state.ResumeTiming();
    }
    state.counters["meleeRows"] = f.kinds;
    state.counters["busyPerFrame"] = (double)swings / state.iterations();
}
BENCHMARK(BM_MeleeAttack200)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
