// Allocations of a steady frame of the headless game: at the start menu, and in the city
// reached by the developer start (--play Warrior --place GP1001). Each case runs in its
// own process (this program runs itself once per case), warms up, then counts the
// allocations of the next frames. Goal: none in a steady frame of either.
//   bench_frame_allocations [menu|city] [frames] [--where] [--window]
// --where prints the call stacks that allocated during the counted frames; --window
// draws into a window (run it under a virtual display) so the drawing paths count too.
#include <execinfo.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "DataDir.h"
#include "engine/app/Media.h"
#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/render/SceneLook.h"
#include "engine/render/Window.h"
#include "engine/resources/Scene.h"
#include "engine/services/MinorProtection.h"
#include "game/content/GamePlace.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/player/Player.h"
#include "game/screens/start/DeveloperStart.h"
#include "game/screens/travel/UI_LoadingUI.h"

extern char** environ;

namespace {
constexpr int kWarmUpFrames = 300;
constexpr int kMaxStartFrames = 20000;

// Call stacks of the counted allocations, kept in fixed storage (the hook must not allocate).
constexpr int kDepth = 14, kMaxStacks = 4096;
void* g_stacks[kMaxStacks][kDepth];
int g_stackDepth[kMaxStacks];
int g_stackCount = 0;
bool g_inHook = false;

void RecordStack(std::size_t) {
    if (g_inHook || g_stackCount >= kMaxStacks) return;
    g_inHook = true;
    g_stackDepth[g_stackCount] = backtrace(g_stacks[g_stackCount], kDepth);
    ++g_stackCount;
    g_inHook = false;
}

void PrintStacks(int frames) {
    std::vector<bool> printed(g_stackCount, false);
    for (int i = 0; i < g_stackCount; ++i) {
        if (printed[i]) continue;
        int same = 0;
        for (int j = i; j < g_stackCount; ++j)
            if (!printed[j] && g_stackDepth[j] == g_stackDepth[i] &&
                std::memcmp(g_stacks[j], g_stacks[i], sizeof(void*) * g_stackDepth[i]) == 0) {
                printed[j] = true;
                ++same;
            }
        std::printf("--- %.2f per frame\n", (double)same / frames);
        std::fflush(stdout);
        backtrace_symbols_fd(g_stacks[i] + 2, g_stackDepth[i] - 2, 1);
    }
}

bool g_window = false;

bool Start(bool city) {
    engine::SetStderrLevel(engine::LogLevel::Error);
    if (city) {
        std::vector<std::string> args{"zarn", "--play", "Warrior", "--place", "GP1001"};
        std::string error;
        if (!DeveloperStart::TakeArgs(args, error)) {
            std::fprintf(stderr, "developer start: %s\n", error.c_str());
            return false;
        }
    }
    engine::AppOptions o;
    o.headless = !g_window;
    o.fixedDtGiven = g_window;  // the same steps as headless, and no waiting for the clock
    o.dataDir = bench::FreshDataDir("/tmp/zarn-bench-frame-allocations");
    std::ofstream(o.dataDir + "/services.json") << R"({"versionType": 0})";  // no store login
    if (!engine::App::Init(o) || !engine::Window::Init()) return false;
    engine::InstallMedia();
    engine::InstallWorldSystems();
    engine::SceneLook::Install();
    engine::services::Install();
    UI_StartMenuUI::ApplyServiceConfig();
    if (city) DeveloperStart::Install(false);
    engine::SceneManager::LoadScene("StartMenu");
    for (int f = 0; f < kMaxStartFrames && !engine::App::quitRequested(); ++f) {
        engine::App::Frame(o.fixedDt);
        bool ready = city ? Player::m_curPlace && Player::m_curPlace->m_id == "GP1001" && !UI_LoadingUI::IsLoading()
                          : UI_StartMenuUI::m_menuShownMs >= 0;
        if (ready) return true;
    }
    std::fprintf(stderr, "the %s did not come up\n", city ? "city" : "menu");
    return false;
}

int RunCase(bool city, int frames, bool where) {
    if (!Start(city)) return 1;
    double dt = engine::App::options().fixedDt;
    for (int f = 0; f < kWarmUpFrames; ++f) engine::App::Frame(dt);
    if (where) bench::g_onAllocation = RecordStack;
    long before = bench::Allocations();
    for (int f = 0; f < frames; ++f) engine::App::Frame(dt);
    long count = bench::Allocations() - before;
    bench::g_onAllocation = nullptr;
    std::printf("%-5s%s allocations per frame: %.2f (%ld over %d steady frames after %d to warm up)\n",
                city ? "city" : "menu", g_window ? " (window)" : "", (double)count / frames, count, frames, kWarmUpFrames);
    std::fflush(stdout);
    if (where) PrintStacks(frames);
    engine::App::Shutdown();
    return 0;
}

int RunSelf(const char* which, const std::string& frames) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args{self, which, frames};
    if (g_window) args.push_back("--window");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
}  // namespace

int main(int argc, char** argv) {
    std::string which = argc > 1 ? argv[1] : "";
    int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 600;
    bool where = false;
    for (int i = 3; i < argc; ++i) {
        where = where || std::strcmp(argv[i], "--where") == 0;
        g_window = g_window || std::strcmp(argv[i], "--window") == 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--window") == 0) which.clear(), g_window = true;
    if (which == "menu" || which == "city") return RunCase(which == "city", frames, where);
    std::string n = std::to_string(frames);
    int rc = RunSelf("menu", n);
    return RunSelf("city", n) | rc;
}
