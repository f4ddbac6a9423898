// Saving and loading a full late-game career: every bag full, six full storage boxes (the
// home's three and three houses'), a 100-entry diary and 329 NPC records (every other one
// holding a weapon). Saving is
// measured as the bytes alone, as a file written and renamed without the flush, and as
// SaveLoadManager::Save with its flush to disk (these two also as the median and p99 of
// single saves); loading reads the file back.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/game/saves/LateGame.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/content/GamePlace.h"
#include "game/content/NPC.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/player/StorageBox.h"

namespace {

std::string g_dir;

void SetUpLateGame() {
    if (!g_dir.empty()) return;
    engine::SetStderrLevel(engine::LogLevel::Error);
    engine::Resources::SetRoot(ZARN_ASSET_DIR);
    GlobalCtrl::InitAllDictionary(true);
    if (GlobalCtrl::m_contentError) {
        std::fprintf(stderr, "the demo tables do not build\n");
        std::exit(1);
    }
    // Many more NPCs than the demo has.
    auto model = GlobalCtrl::m_dicNPC.begin()->second;
    for (int i = 0; i < 300; ++i) {
        auto npc = std::make_shared<NPC>(*model);
        npc->m_id = "NPC9" + std::to_string(1000 + i);
        npc->m_weapon = nullptr;
        GlobalCtrl::m_dicNPC[npc->m_id] = npc;
    }
    char tmpl[] = "/tmp/zarn-bench-saves-XXXXXX";
    if (!mkdtemp(tmpl)) std::exit(1);
    g_dir = tmpl;
    SaveLoadManager::SetFolder(g_dir);

    Player::m_playerName = "后期存档";
    Player::Init(PlayerCareer::Summoner);
    Player::SetDifficulty(GameDifficulty::Hard, true);
    lategame::Fill(1, 6);
    Player::m_curPlace = GlobalCtrl::m_dicPlace.at("GP1001");
    Player::m_playerCtrl = engine::Object::Create("Hero")->AddComponent<PlayerCtrl>();
    CameraCtrl::m_focus = &engine::Object::Create("CameraFocus")->transform();
    SaveLoadManager::Save(true);
}

void BM_SaveBytes(benchmark::State& state) {
    SetUpLateGame();
    size_t size = 0;
    for (auto _ : state) {
        std::string bytes = SaveLoadManager::WriteCareerFile(true);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_KiB"] = (double)size / 1024;
}
BENCHMARK(BM_SaveBytes)->Unit(benchmark::kMicrosecond);

// Times each single save and reports the median and the 99th percentile beside the mean:
// the flush's cost lives in its tail.
template <typename F>
void TimeSingleSaves(benchmark::State& state, F&& save) {
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        save();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    auto at = [&](double p) { return us[std::min(us.size() - 1, (size_t)(p * (double)(us.size() - 1) + 0.5))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
}

// The same temporary-file-and-rename as a save, without the flush to disk.
void BM_SaveWithoutFlush(benchmark::State& state) {
    SetUpLateGame();
    const std::string path = g_dir + "/NoFlush.dat";
    TimeSingleSaves(state, [&] {
        std::string bytes = SaveLoadManager::WriteCareerFile(true);
        {
            std::ofstream out(path + ".tmp", std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), (std::streamsize)bytes.size());
        }
        std::rename((path + ".tmp").c_str(), path.c_str());
    });
}
BENCHMARK(BM_SaveWithoutFlush)->Unit(benchmark::kMicrosecond)->Iterations(300);

// What a save costs the main thread: the bytes, handed to the writer thread, which writes
// and flushes them while the game goes on (waited for after the timing).
void BM_SaveWithFlush(benchmark::State& state) {
    SetUpLateGame();
    SaveLoadManager::WaitForSaves();
    TimeSingleSaves(state, [] { SaveLoadManager::Save(true); });
    SaveLoadManager::WaitForSaves();
}
BENCHMARK(BM_SaveWithFlush)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_Load(benchmark::State& state) {
    SetUpLateGame();
    for (auto _ : state)
        if (!SaveLoadManager::Load(PlayerCareer::Summoner)) state.SkipWithError("the late-game save does not load");
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

void BM_RefreshAllSaveInfo(benchmark::State& state) {
    SetUpLateGame();
    for (auto _ : state) SaveLoadManager::RefreshAllSaveInfo();
}
BENCHMARK(BM_RefreshAllSaveInfo)->Unit(benchmark::kMicrosecond);

// Loading stays linear in the pieces it reads: the argument is the number of full storage
// boxes (100 pieces and 25 stacks each). Registered last, as it adds boxes to the model.
void BM_LoadBoxes(benchmark::State& state) {
    SetUpLateGame();
    for (int b = 0; (int64_t)Player::m_dicStorageBox.size() < state.range(0); ++b) {
        auto& box = Player::m_dicStorageBox["B" + std::to_string(b)];
        if (!box) box = std::make_shared<StorageBox>();
        lategame::FillBox(*box, 5 + b);
    }
    SaveLoadManager::Save(true);
    state.counters["boxes"] = (double)Player::m_dicStorageBox.size();
    for (auto _ : state)
        if (!SaveLoadManager::Load(PlayerCareer::Summoner)) state.SkipWithError("the save does not load");
}
BENCHMARK(BM_LoadBoxes)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(g_dir, ec);
    }
    return 0;
}
