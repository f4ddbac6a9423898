// A fight in a field drawn into a real window (1280x720 unless --size says otherwise)
// under software GL: the Warrior's developer start on GP1003 with the HUD, the hero holding
// attack, two more heroes and the Summoner's five summons standing with him, 200 monsters of
// the field's kinds swarming them (one in seven on the hero's side) and 100 hero shots
// flying out from them, shot again as they end. HP is topped up and the shots refilled
// between frames, so the crowd stays whole.
// Per frame (steady frames after a warm-up): the whole frame, the part inside the GL driver
// and the swap, and what is left, our own code (logic, culling, batching, UI); median and
// 95th percentile, the frame rate, and the resident memory. Goals: own code under 4 ms,
// resident memory under 350 MB.
//   xvfb-run -a -s "-screen 0 1920x1080x24" bench_field_window [frames] [--monsters N] [--no-shots] [--size WxH]
//       [--shot FILE]
//   bench_field_window --headless [frames]
// LP_NUM_THREADS sets the software rasteriser's threads (0: all of it on this thread, in
// the driver's share); the own-code figure leaves the driver out either way.
// --headless runs the same frames with nothing drawn, which leaves our own code alone for a
// profiler (the null renderer still culls and batches).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "DataDir.h"
#include "FieldShots.h"
#include "engine/app/Media.h"
#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/SceneLook.h"
#include "engine/render/Window.h"
#include "engine/resources/Scene.h"
#include "engine/services/MinorProtection.h"
#include "game/allies/SummonCtrl.h"
#include "game/content/GamePlace.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/screens/start/DeveloperStart.h"
#include "game/screens/travel/UI_LoadingUI.h"

using engine::Vector3;

namespace {
constexpr double kStep = 1.0 / 60;
constexpr int kWarmUpFrames = 240;
constexpr int kMaxStartFrames = 20000;

struct Crowd {
    PlayerCtrl* hero = nullptr;
    std::vector<PlayerCtrl*> copies;
    std::vector<SummonCtrl*> summons;
    std::vector<CommonMonsterCtrl*> monsters;
};

bool g_headless = false;  // the same frames with the null renderer: our own code alone, for profiling
int g_width = 1280, g_height = 720;

bool Start() {
    engine::SetStderrLevel(engine::LogLevel::Error);
    std::vector<std::string> args{"zarn", "--play", "Warrior", "--place", "GP1003"};
    std::string error;
    if (!DeveloperStart::TakeArgs(args, error)) {
        std::fprintf(stderr, "developer start: %s\n", error.c_str());
        return false;
    }
    engine::AppOptions o;
    o.headless = g_headless;
    engine::Renderer::drawsHeadless = true;  // the headless profile keeps the culling and batching
    o.fixedDtGiven = true;  // fixed steps, and no waiting for the clock
    o.fixedDt = kStep;
    o.hasSeed = true;
    o.seed = 29;
    o.dataDir = bench::FreshDataDir("/tmp/zarn-bench-field-window");
    std::ofstream(o.dataDir + "/services.json") << R"({"versionType": 0})";  // no store login
    if (!engine::App::Init(o) || !engine::Window::Init({"zarn bench", g_width, g_height}) ||
        (!g_headless && !engine::Window::isOpen())) {
        std::fprintf(stderr, "no window: run under a virtual display\n");
        return false;
    }
    engine::InstallMedia();
    engine::InstallWorldSystems();
    engine::SceneLook::Install();
    engine::services::Install();
    UI_StartMenuUI::ApplyServiceConfig();
    DeveloperStart::Install(false);
    engine::SceneManager::LoadScene("StartMenu");
    for (int f = 0; f < kMaxStartFrames && !engine::App::quitRequested(); ++f) {
        engine::App::Frame(kStep);
        if (Player::m_curPlace && Player::m_curPlace->m_id == "GP1003" && !UI_LoadingUI::IsLoading() &&
            Player::m_playerCtrl.Get())
            return true;
    }
    std::fprintf(stderr, "the field did not come up\n");
    return false;
}

Vector3 Around(Vector3 centre, int i, int n, float inner, float outer) {
    const float a = (float)i / (float)n * 6.2831853f * 3.0f;  // three turns: a filled disc
    const float r = inner + (outer - inner) * (float)i / (float)n;
    return GlobalCtrl::GetNavMeshPoint(centre + Vector3{std::cos(a) * r, 0, std::sin(a) * r}, 3);
}

Crowd Gather(int monsterCount) {
    Crowd c;
    c.hero = Player::m_playerCtrl.Get();
    const Vector3 me = c.hero->transform().position();
    int n = 0;
    // Two more heroes, drawn as a room's copies are: their own logic is the remote stream,
    // which stands still here, so their behaviour stays off and only their bodies play.
    for (PlayerCareer career : {PlayerCareer::Archer, PlayerCareer::Mage}) {
        PlayerCtrl* h = PlayerCtrl::GetOne(career);
        if (!h) continue;
        h->SetPosition(Around(me, n++, 7, 1.5f, 2.5f), false);
        h->PlayBattleIdleAnimation();
        h->SetEnabled(false);
        c.copies.push_back(h);
    }
    const char* bodies[][2] = {{"EarthSpirit1", "SUM1002"}, {"EarthSpirit2", "SUM1003"}, {"Death", "SUM1001"},
                               {"FireSpirit", "SUM1004"}, {"IceSpirit", "SUM1005"}};
    for (const auto& b : bodies) {
        SummonCtrl* s = SummonCtrl::GetOne(b[0], SummonType::Summon, b[1], -1, 1);
        if (!s) continue;
        s->m_info.m_hpLimit = 1e6;
        s->m_hp = 1e6;
        s->m_info.m_attackVal = 50;
        s->SetPosition(Around(me, n++, 7, 1.5f, 2.5f), c.hero->transform().forward());
        GlobalCtrl::m_listSummonCtrl.push_back(s);
        c.summons.push_back(s);
    }
    // The field's own kinds; one in seven fights on the hero's side.
    const char* kinds[] = {"MON1002", "MON1003", "MON1004", "MON1007", "MON1008", "MON1201", "MON1202"};
    const int monsters = monsterCount;
    for (int i = 0; i < monsters; ++i) {
        const bool ally = i % 7 == 3;
        CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(kinds[i % 7], ally, nullptr);
        if (!m) continue;
        m->SetPosition(Around(me, i, monsters, 3.0f, 9.0f));
        m->m_battleJugeDis = 100;  // every one joins in
        GlobalCtrl::m_listMonsterCtrl.push_back(m);
        c.monsters.push_back(m);
    }
    return c;
}

// Between frames: nobody dies, so the crowd stays the same size all through.
void KeepAlive(Crowd& c) {
    Player::SetHP(Player::GetHPLimit(true));
    for (SummonCtrl* s : c.summons) s->m_hp = s->m_info.m_hpLimit;
    for (CommonMonsterCtrl* m : c.monsters)
        if (!m->m_isDying) m->m_hp = m->m_hpLimit;
}

int InView(const Crowd& c) {
    const engine::Camera* cam = CameraCtrl::m_camera;
    if (!cam) return 0;
    auto seen = [cam](engine::Transform& t) {
        Vector3 v = cam->WorldToViewportPoint(t.position() + Vector3{0, 0.8f, 0});
        return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
    };
    int n = seen(c.hero->transform());
    for (PlayerCtrl* h : c.copies) n += h->object()->activeInHierarchy() && seen(h->transform());
    for (SummonCtrl* s : c.summons) n += s->object()->activeInHierarchy() && seen(s->transform());
    for (CommonMonsterCtrl* m : c.monsters) n += m->object()->activeInHierarchy() && !m->m_isDying && seen(m->transform());
    return n;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = (size_t)std::min<double>((double)v.size() - 1, std::floor(p * (double)(v.size() - 1) + 0.5));
    return v[i];
}

long StatusKb(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(f, line))
        if (line.compare(0, n, key) == 0) return std::atol(line.c_str() + n + 1);
    return -1;
}
}  // namespace

int main(int argc, char** argv) {
    int frames = 600, monsters = 200;
    bool withShots = true;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--monsters") && i + 1 < argc) monsters = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--shot") && i + 1 < argc) shot = argv[++i];
        else if (!std::strcmp(argv[i], "--headless")) g_headless = true;
        else if (!std::strcmp(argv[i], "--no-shots")) withShots = false;
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &g_width, &g_height) != 2 || g_width < 64 || g_height < 64) {
                std::fprintf(stderr, "--size wants WxH, e.g. 1920x1080\n");
                return 2;
            }
        }
        else frames = std::max(1, std::atoi(argv[i]));
    }
    if (!Start()) return 1;
    Crowd crowd = Gather(monsters);
    engine::Random::Seed(29);
    bench::FieldShots shots(crowd.hero->transform().position());
    engine::InputEvent attack;
    attack.kind = engine::InputEvent::Kind::KeyDown;
    attack.code = engine::Input::KeyFromName("j");
    engine::Input::Push(attack);  // held for the whole fight
    for (int f = 0; f < kWarmUpFrames; ++f) {
        KeepAlive(crowd);
        if (withShots) shots.Refill();
        engine::App::Frame(kStep);
    }

    std::vector<double> whole, logic, driver, swap, own, wall, ownCpu, driverCpu;
    double spans = 0;
    double viewSum = 0, callSum = 0;
    int viewMin = 1 << 30;
    for (int f = 0; f < frames; ++f) {
        KeepAlive(crowd);
        if (withShots) shots.Refill();
        auto t0 = std::chrono::steady_clock::now();
        engine::App::Frame(kStep);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        const engine::FrameTimes& t = engine::FrameStats::last();
        whole.push_back(t.frame * 1e3);
        logic.push_back(t.logic * 1e3);
        driver.push_back(t.driver * 1e3);
        swap.push_back(t.swap * 1e3);
        own.push_back(t.ownCode() * 1e3);
        ownCpu.push_back(t.ownCodeCpu() * 1e3);
        driverCpu.push_back(t.driverCpu * 1e3);
        spans += t.driverSpans;
        const int seen = InView(crowd);
        viewSum += seen;
        viewMin = std::min(viewMin, seen);
        callSum += engine::Renderer::drawCallsLastFrame() + engine::Renderer3D::lastFrame().drawCalls;
    }
    if (!shot.empty()) engine::Renderer::SaveScreenshot(shot);

    int busy = 0;
    for (CommonMonsterCtrl* m : crowd.monsters) busy += m->m_attackTime > 0;
    const engine::Render3DStats& r3 = engine::Renderer3D::lastFrame();
    std::printf("field %s %dx%d, %d frames after %d to warm up\n", g_headless ? "headless" : "window",
                engine::Window::width(), engine::Window::height(), frames, kWarmUpFrames);
    std::printf("figures: %zu heroes, %zu summons, %zu monsters, in view %.1f on average (fewest %d), monsters busy "
                "attacking %d; %d shots fired in all, %d the game could not make\n",
                1 + crowd.copies.size(), crowd.summons.size(), crowd.monsters.size(), viewSum / frames, viewMin, busy,
                shots.fired, shots.unmade);
    std::printf("draw calls per frame %.1f, cameras %d, renderables looked at %d, culled %d, 3D instances %d, "
                "effect triangles %d\n",
                callSum / frames, r3.cameras, r3.considered, r3.culled, r3.instances, r3.effectTriangles);
    std::printf("%-28s %8s %8s\n", "ms per frame", "median", "p95");
    auto row = [](const char* name, const std::vector<double>& v) {
        std::printf("%-28s %8.2f %8.2f\n", name, Percentile(v, 0.5), Percentile(v, 0.95));
    };
    row("whole frame", whole);
    row("  inside the GL driver", driver);
    row("  inside the swap", swap);
    row("  own code (goal < 4)", own);
    row("    logic before drawing", logic);
    std::vector<double> drawing(own.size());
    for (size_t i = 0; i < own.size(); ++i) drawing[i] = own[i] - logic[i];
    row("    culling, batching, UI", drawing);
    row("own code, thread CPU time", ownCpu);
    row("driver, thread CPU time", driverCpu);
    std::printf("driver spans per frame %.1f\n", spans / frames);
    double total = 0;
    for (double w : wall) total += w;
    std::printf("frame rate: %.1f fps (mean over the run), %.1f fps at the median frame\n", frames * 1e3 / total,
                1e3 / Percentile(wall, 0.5));
    std::printf("resident memory: %.1f MB (peak %.1f MB; goal < 350)\n", StatusKb("VmRSS:") / 1024.0,
                StatusKb("VmHWM:") / 1024.0);
    std::fflush(stdout);
    engine::App::Shutdown();
    return 0;
}
