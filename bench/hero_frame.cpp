// The hero and effect logic of one frame in a field, headless: one local hero and two
// remote copies following their streams, 22 monsters in the live list (the field's
// tiers), and 200 effects and 200 floating damage texts alive. BM_HeroAndEffectLogic times
// exactly the game's per-frame code of those objects (the heroes' common update, the
// effects' and texts' updates); BM_WholeFrame times the engine's whole headless frame with
// them, for scale. Goal: the hero and effect logic under 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "DataDir.h"
#include "engine/app/Media.h"
#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/NetObject.h"
#include "engine/net/NetView.h"
#include "engine/render/Window.h"
#include "engine/resources/Scene.h"
#include "engine/resources/Templates.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"

using engine::Object;
using engine::Vector3;

namespace {

struct Field {
    PlayerCtrl* hero = nullptr;
    std::vector<PlayerCtrl*> copies;
    std::vector<std::shared_ptr<engine::net::NetObject>> nets;
    std::vector<InstantEffectCtrl*> effects;
    std::vector<HUD_Damage*> texts;
};

Field& Setup() {
    static Field f;
    static bool done = false;
    if (done) return f;
    done = true;
    engine::SetStderrLevel(engine::LogLevel::Warning);
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = bench::FreshDataDir("/tmp/zarn-bench-hero");
    engine::App::Init(o);
    engine::Window::Init();
    engine::InstallMedia();
    engine::InstallWorldSystems();
    engine::SceneManager::LoadScene("GP1003");
    engine::App::Frame(1.0 / 60);
    GlobalCtrl::InitCenterTips();
    Object::DontDestroyOnLoad(engine::Templates::Instantiate("CameraFocus"));

    const PlayerCareer careers[] = {PlayerCareer::Warrior, PlayerCareer::Archer, PlayerCareer::Mage};
    Vector3 base{0, 0, -40};
    for (int i = 0; i < 3; ++i) {
        PlayerCtrl* h = PlayerCtrl::GetOne(careers[i]);
        h->SetPosition(base + Vector3{i * 3.0f, 0, 0}, i == 0);
        if (i == 0) {
            f.hero = h;
            Player::m_playerCtrl.Reset(h);
            h->PlayBattleIdleAnimation();
        } else {
            // A copy of another member's hero: its network object belongs to actor 2.
            auto net = std::make_shared<engine::net::NetObject>(nullptr, 100 + i, 2, h->object()->name(), Vector3{},
                                                                engine::Quaternion{});
            h->object()->AddComponent<engine::net::NetView>()->m_net = net;
            h->m_networkPos = h->transform().position() + Vector3{0.5f, 0, 0};
            f.nets.push_back(net);
            f.copies.push_back(h);
        }
    }
    for (int i = 0; i < 22; ++i) {
        Object* m = Object::Create("Monster");
        m->transform().SetPosition(base + Vector3{(i % 11) * 7.0f - 35, 0, (i / 11) * 25.0f + 8});
        GlobalCtrl::m_listMonsterCtrl.push_back(m->AddComponent<CommonMonsterCtrl>());
    }
    const char* names[] = {"HitPhysic", "HitFire", "EnhanceAttack", "AuraRingWater", "FireExplosionNormal"};
    for (int i = 0; i < 200; ++i) {
        Vector3 at = base + Vector3{(i % 20) * 1.5f - 15, 1, (i / 20) * 1.5f};
        f.effects.push_back(InstantEffectCtrl::GenOne(names[i % 5], nullptr, at, 1e6f));
        f.texts.push_back(HUD_Damage::GetOne(&f.hero->transform(), std::to_string(100 + i), 30, 1, 0, 1e6f));
    }
    NetworkPlayer::m_isMultiPlayer = true;  // the copies follow their streams
    engine::App::Frame(1.0 / 60);
    return f;
}

void BM_HeroAndEffectLogic(benchmark::State& state) {
    Field& f = Setup();
    for (auto _ : state) {
        f.hero->CommonUpdate();
        for (PlayerCtrl* c : f.copies) c->CommonUpdate();
        for (InstantEffectCtrl* e : f.effects) e->Update();
        HUD_Damage::StepAll();
    }
    state.counters["heroes"] = 3;
    state.counters["effects"] = (double)f.effects.size();
    state.counters["texts"] = (double)f.texts.size();
}
BENCHMARK(BM_HeroAndEffectLogic)->Unit(benchmark::kMicrosecond);

void BM_WholeFrame(benchmark::State& state) {
    Setup();
    for (auto _ : state) engine::App::Frame(1.0 / 60);
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
