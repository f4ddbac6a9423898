// Shooting, breathing and casting monsters in a field, headless: 200 live monsters of the
// 31 kinds of those cycles (the demo tables' rows, a few of each) around a target that
// never falls, on GP1003. Each frame is a whole frame of the game: the monsters think, aim
// and telegraph, their animations strike, breathe, shoot arrows and magic balls and show
// their decals and effects, and the projectiles fly. Reported apart: the monsters' own
// thinking, and the whole frame.
// Goal: the monsters' thinking under 1 ms per frame, as for the melee field.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Scene.h"
#include "game/allies/SummonCtrl.h"
#include "game/content/GameValue.h"
#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"

namespace {

constexpr int kMonsters = 200;
const engine::Vector3 kCentre{0, 0, -30};

// What the monsters hit: it takes every blow and stands.
class Post : public SummonCtrl {
public:
    float BeAttack(BattleAttribute, float, float) override {
        ++hits;
        return 0;
    }
    int hits = 0;
};

struct Field {
    std::vector<CommonMonsterCtrl*> monsters;
    Post* post = nullptr;
};

const char* kIcons[] = {"BanditArcher", "FishMage", "LittleDemon", "LittleMage", "OgreMage", "OneEyeMage",
                        "OrcGunner", "OrcMage", "SkeletonArcher", "SkeletonMage", "SuccubusMage", "BattleOwl",
                        "BlackNightmare", "FireBat", "JadeDragon", "Nightmare", "OrcDragon", "RGBDragon",
                        "BanditKing", "FireDragon", "GhostMage", "IceDemon", "Naga", "PigKnight", "StoneGiant",
                        "Balrog", "BlackDragon", "DarkBat", "Gidora", "OceanKing", "PitLord"};

Field& TheField() {
    static Field f = [] {
        Field f;
        engine::SetStderrLevel(engine::LogLevel::Error);
        engine::InstallWorldSystems();
        GlobalCtrl::InitAllDictionary(true);
        if (GlobalCtrl::m_contentError) {
            std::fprintf(stderr, "the demo tables did not build\n");
            std::exit(1);
        }
        std::vector<std::string> ids;
        for (const char* icon : kIcons)
            for (const auto& [id, m] : GlobalCtrl::m_dicMonster)
                if (m->m_iconID == icon) {
                    ids.push_back(id);
                    break;
                }
        if (ids.size() != std::size(kIcons)) {
            std::fprintf(stderr, "the demo tables lack some of the kinds (%zu of %zu)\n", ids.size(), std::size(kIcons));
            std::exit(1);
        }
        for (int& e : GameValue::m_exp) e = 1 << 30;
        engine::SceneManager::LoadScene("GP1003");
        engine::App::Frame(1.0 / 60);
        engine::Object* o = engine::Object::Create("Post");
        o->transform().SetPosition(kCentre);
        f.post = o->AddComponent<Post>();
        f.post->m_hp = 1e9;
        GlobalCtrl::m_listSummonCtrl.push_back(f.post);
        for (int i = 0; i < kMonsters; ++i) {
            CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(ids[i % ids.size()], false, nullptr);
            float a = (float)i / kMonsters * 6.2831853f;
            float r = 3 + (float)(i % 7) * 2;
            m->SetPosition(GlobalCtrl::GetNavMeshPoint(kCentre + engine::Vector3{std::cos(a) * r, 0, std::sin(a) * r}, 5));
            m->m_battleJugeDis = 100;  // all of them engage
            GlobalCtrl::m_listMonsterCtrl.push_back(m);
            f.monsters.push_back(m);
        }
        return f;
    }();
    return f;
}

void BM_CasterThinking200(benchmark::State& state) {
    Field& f = TheField();
    for (CommonMonsterCtrl* m : f.monsters) m->SetEnabled(false);  // stepped here alone
    for (auto _ : state) {
        state.PauseTiming();
        engine::App::Frame(1.0 / 60);
        state.ResumeTiming();
        for (CommonMonsterCtrl* m : f.monsters) m->Update();
    }
    for (CommonMonsterCtrl* m : f.monsters) m->SetEnabled(true);
}
BENCHMARK(BM_CasterThinking200)->Unit(benchmark::kMicrosecond)->Iterations(1200);

void BM_CasterFieldFrame200(benchmark::State& state) {
    Field& f = TheField();
    int hits = f.post->hits;
    for (auto _ : state) engine::App::Frame(1.0 / 60);
    int busy = 0;
    for (CommonMonsterCtrl* m : f.monsters) busy += m->m_attackTime > 0;
    state.counters["busy"] = busy;
    state.counters["hits"] = f.post->hits - hits;
}
BENCHMARK(BM_CasterFieldFrame200)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
