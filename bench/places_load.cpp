// Time of a place change, headless: from the city, LoadPlace of each place of the world
// until the loading screen hides (scene, navigation mesh, points, population, hero). The
// frames the routine spends in its waits (half a second when leaving a field, the room
// waits) are counted apart and left out of the work. Goal: under 150 ms of work for every
// place. Prints one line per place: the median and worst of the runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Media.h"
#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "game/content/GamePlace.h"
#include "game/content/ModManager.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/DeveloperGame.h"
#include "game/world/UI_LoadingUI.h"

namespace {
struct Timing {
    double workMs = 0;
    int waitFrames = 0, frames = 0;
};

Timing Load(const std::shared_ptr<GamePlace>& place, int loadType) {
    Timing t;
    UI_LoadingUI::LoadPlace(place, loadType, false);
    while (UI_LoadingUI::IsLoading() && t.frames < 5000) {
        auto t0 = std::chrono::steady_clock::now();
        engine::App::Frame(1.0 / 60);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++t.frames;
        if (UI_LoadingUI::m_isWaiting) ++t.waitFrames;  // a frame that only waited
        else t.workMs += ms;
    }
    return t;
}
}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    engine::SetStderrLevel(engine::LogLevel::Error);
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = "/tmp/zarn-bench-places";
    if (!engine::App::Init(o) || !engine::Window::Init()) return 1;
    engine::InstallMedia();
    engine::InstallWorldSystems();
    GlobalCtrl::ReadTables([](const std::string& name) { return engine::Resources::LoadText("Json/" + name); });
    GlobalCtrl::InitAllDictionaryThread();
    if (GlobalCtrl::m_contentError) return 1;
    GlobalCtrl::InitCenterTips();
    if (engine::Object* hud = engine::Templates::Instantiate("UIPrefab/GameUI")) engine::Object::DontDestroyOnLoad(hud);
    developer::NewGame(PlayerCareer::Warrior, GameDifficulty::Normal, false, "bench", 0);
    auto city = GlobalCtrl::m_dicPlace.at("GP1001");

    std::printf("place   work ms (median / worst of %d)   frames   waiting frames\n", runs);
    double worst = 0;
    for (const auto& [id, place] : GlobalCtrl::m_dicPlace) {
        if (place->m_sceneName.empty()) continue;
        std::vector<double> work;
        Timing last;
        for (int r = 0; r < runs; ++r) {
            Load(city, 1);  // start from the city (leaving it does not wait)
            last = Load(place, 0);
            work.push_back(last.workMs);
        }
        std::sort(work.begin(), work.end());
        worst = std::max(worst, work.back());
        std::printf("%-7s %8.1f / %-8.1f               %4d     %4d\n", id.c_str(), work[work.size() / 2], work.back(),
                    last.frames, last.waitFrames);
    }
    // Leaving a field for the city waits half a second; that wait is not work.
    Load(GlobalCtrl::m_dicPlace.at("GP1003"), 0);
    Timing back = Load(city, 0);
    std::printf("GP1003 -> GP1001: %.1f ms of work, %d frames, %d of them waiting\n", back.workMs, back.frames,
                back.waitFrames);
    std::printf("worst place: %.1f ms (goal < 150 ms)\n", worst);
    engine::App::Shutdown();
    return 0;
}
