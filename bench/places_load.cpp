// Time of a place change, headless: from the city, LoadPlace of each place of the world
// until the loading screen hides (scene, navigation mesh, points, population, hero). The
// frames the routine spends in its waits (half a second when leaving a field, the room
// waits) are counted apart and left out of the work. Goal: under 150 ms of work for every
// place. Prints one line per place: the median and worst of the runs (5 unless told).
// First, memory over 50 place loads in a row, cycling through the places from a fresh
// start: the resident size after the first load and after every tenth. Goal: the 50 loads
// grow it by under 5 MB after the first. Arguments: runs per place, loads in a row.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "engine/core/App.h"
#include "engine/core/World.h"
#include "game/content/GamePlace.h"
#include "game/content/ModManager.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/travel/UI_LoadingUI.h"

namespace {
struct Timing {
    double workMs = 0;
    int waitFrames = 0, frames = 0;
};

Timing Load(const std::shared_ptr<GamePlace>& place, int loadType) {
    Timing t;
    auto c0 = std::chrono::steady_clock::now();
    UI_LoadingUI::LoadPlace(place, loadType, false);  // the call's own work counts too
    t.workMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c0).count();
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

bool Arrived(const std::string& id) {
    return !UI_LoadingUI::IsLoading() && Player::m_curPlace && Player::m_curPlace->m_id == id;
}

// Loads in a row (50 unless told) through every place in table order, starting with the city.
void MemoryOverLoads(const std::vector<std::string>& ids, int loads) {
    std::printf("resident memory over %d place loads in a row (MiB)\n", loads);
    double first = 0, afterRound = 0, heapFirst = 0, heapRound = 0;
    int failed = 0;
    for (int i = 0; i < loads; ++i) {
        const std::string& id = ids[i % ids.size()];
        Load(GlobalCtrl::m_dicPlace.at(id), 0);
        failed += !Arrived(id);
        double rss = bench::MemoryMiB(), heap = bench::HeapInUseMiB();
        if (i == 0) first = rss, heapFirst = heap;
        if (i + 1 == (int)ids.size()) afterRound = rss, heapRound = heap;  // every place seen once
        if (i == 0 || (i + 1) % 10 == 0)
            std::printf("  after load %2d (%s): resident %7.1f, heap in use %7.1f, objects %zu\n", i + 1, id.c_str(),
                        rss, heap, engine::World::ObjectCount());
    }
    double last = bench::MemoryMiB(), heap = bench::HeapInUseMiB();
    std::printf("growth after the first load: resident %.1f MiB (goal < 5 MB), heap in use %.1f MiB\n", last - first,
                heap - heapFirst);
    std::printf("growth after the first round of %zu places: resident %.1f MiB, heap in use %.1f MiB\n", ids.size(),
                last - afterRound, heap - heapRound);
    std::printf("peak resident: %.1f MiB; loads that did not arrive: %d\n", bench::MemoryMiB("VmHWM"), failed);
}
}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (!bench::StartHeadlessGame("/tmp/zarn-bench-places")) return 1;
    bench::KeepGameHUD();
    auto city = GlobalCtrl::m_dicPlace.at("GP1001");

    std::vector<std::string> ids;
    for (const auto& [id, place] : GlobalCtrl::m_dicPlace)
        if (!place->m_sceneName.empty()) ids.push_back(id);
        else std::printf("%s has no scene: not loaded\n", id.c_str());
    std::printf("%zu of %zu places have a scene\n", ids.size(), GlobalCtrl::m_dicPlace.size());
    MemoryOverLoads(ids, argc > 2 ? std::max(1, std::atoi(argv[2])) : 50);

    std::printf("place   work ms (median / worst of %d)   frames   waiting frames\n", runs);
    double worst = 0;
    for (const std::string& id : ids) {
        auto place = GlobalCtrl::m_dicPlace.at(id);
        std::vector<double> work;
        Timing last;
        for (int r = 0; r < runs; ++r) {
            Load(city, 1);  // start from the city (leaving it does not wait)
            last = Load(place, 0);
            work.push_back(last.workMs);
        }
        std::sort(work.begin(), work.end());
        worst = std::max(worst, work.back());
        std::printf("%-7s %8.1f / %-8.1f               %4d     %4d%s\n", id.c_str(), work[work.size() / 2], work.back(),
                    last.frames, last.waitFrames, Arrived(id) ? "" : "   (did not arrive)");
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
