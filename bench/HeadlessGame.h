#pragma once
// The headless game the place and field benchmarks start from: the app without a window or
// sound, the world systems, the demo tables built as the start screen builds them, and a new
// game made without the screens; and the process's memory: resident, read from the kernel,
// and the heap in use, from the allocator.
#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "DataDir.h"
#include "engine/app/Media.h"
#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/DeveloperGame.h"

namespace bench {

// False, with a line on standard error, when the app or the tables do not come up.
inline bool StartHeadlessGame(const char* dataDir, PlayerCareer career = PlayerCareer::Warrior,
                              engine::LogLevel stderrLevel = engine::LogLevel::Error) {
    engine::SetStderrLevel(stderrLevel);
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = FreshDataDir(dataDir);
    if (!engine::App::Init(o) || !engine::Window::Init()) {
        std::fprintf(stderr, "the headless app did not start\n");
        return false;
    }
    engine::InstallMedia();
    engine::InstallWorldSystems();
    GlobalCtrl::ReadTables([](const std::string& name) { return engine::Resources::LoadText("Json/" + name); });
    GlobalCtrl::InitAllDictionaryThread();
    if (GlobalCtrl::m_contentError) {
        std::fprintf(stderr, "the demo tables did not build\n");
        return false;
    }
    developer::NewGame(career, GameDifficulty::Normal, false, "bench", 0);
    return true;
}

// The HUD a place shows (its damage numbers, bars and tips), kept across place loads.
inline void KeepGameHUD() {
    GlobalCtrl::InitCenterTips();
    if (engine::Object* hud = engine::Templates::Instantiate("UIPrefab/GameUI")) engine::Object::DontDestroyOnLoad(hud);
}

// "VmRSS" (resident now) or "VmHWM" (the most it has been) of this process, in MiB.
inline double MemoryMiB(const char* field = "VmRSS") {
    std::ifstream in("/proc/self/status");
    std::string line, key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024;
    return 0;
}

// Bytes the allocator has handed out and not had back, in MiB: what a leak grows, apart
// from the pages the allocator keeps for reuse.
inline double HeapInUseMiB() {
    struct mallinfo2 m = mallinfo2();
    return (double)(m.uordblks + m.hblkhd) / (1024 * 1024);
}

}  // namespace bench
