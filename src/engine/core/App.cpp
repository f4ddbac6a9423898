/*
 * Parses the command line, sets up the data folder and log, and drives the game's frames until a
 * quit or a frame limit. Init must run before Run or Shutdown, since it fills the options, data
 * path and clock they read. Run decides how much time a frame stands for and paces it; Frame
 * carries that time through scene loading, fixed steps, updates, rendering, quitting and clean-up.
 * Other systems take part through per-phase hooks and a few plain function pointers. Quitting
 * travels as flags: a signal becomes a request, a request is settled near the end of a frame, and
 * the loop then stops.
 */
#include "engine/core/App.h"


#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

extern char** environ;

namespace engine {
namespace {
AppOptions g_options;
std::string g_dataPath;
bool g_quit = false;
// A pending request, settled by Frame after the EndFrame hooks; g_quit is the flag that actually
// ends the loop in Run.
bool g_quitRequest = false;
// Written from a signal handler, hence the one type the standard allows there; Frame turns it into
// an ordinary quit request.
volatile std::sig_atomic_t g_signalled = 0;
int g_exitCode = 0;
bool g_focused = true;
// Game time not yet consumed by fixed steps, carried from frame to frame.
double g_fixedAccumulator = 0;
// Indexed by phase, so Shutdown has to stay the last enumerator: a phase after it would index past
// the end.
std::vector<App::Hook> g_hooks[(int)FramePhase::Shutdown + 1];
// Plain pointers, so they are set before any library's static initialisation registers.
bool (*g_sceneStep)() = nullptr;
void (*g_storeOpen)(const std::string&) = nullptr;
void (*g_storeFlush)() = nullptr;
void (*g_storeClose)() = nullptr;

// Does no more than set a flag, because logging or allocating inside a signal handler can
// deadlock. The default action comes back only for the signal that arrived: after one SIGINT a
// second SIGINT ends the process, while a first SIGTERM still lands here.
void OnQuitSignal(int sig) {
    g_signalled = 1;
    std::signal(sig, SIG_DFL);  // a second one is not ignored if the game is stuck
}

// Runs the hooks of a phase in the order they were added. Each call has its own try block, so a
// hook that throws is logged and the ones after it still run.
void RunHooks(FramePhase phase) {
    auto& list = g_hooks[(int)phase];
    for (size_t i = 0; i < list.size(); ++i) {
        try {
            list[i]();
        } catch (const std::exception& e) {
            LogError(std::string("frame hook failed: ") + e.what());
        } catch (...) {
            LogError("frame hook failed with an unknown exception");
        }
    }
}

std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the base directory specification asks, and the HOME
    // path is used instead.
    if (xdg && *xdg == '/') return std::string(xdg) + "/zarn";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/zarn";
}

// Both refuse a number the type cannot hold instead of reading the nearest limit.
bool ParseDouble(const char* s, double& out) {
    char* end = nullptr;
    // strtod sets errno only on failure, so an ERANGE left over from an earlier call would refuse
    // a good number. The end != s test below refuses an empty string.
    errno = 0;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s && errno != ERANGE;
}
bool ParseLong(const char* s, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s, &end, 10);
    return end && *end == '\0' && end != s && errno != ERANGE;
}
// About 500 years of frames at 60 a second: any longer count is a mistake.
constexpr long long kMaxFrames = 1'000'000'000'000LL;
}  // namespace

bool App::runInBackground = false;
bool App::keepRealTime = false;
int App::targetFrameRate = 60;
bool App::vsync = true;

namespace {
// Back to these first values before every test case (engine/core/Statics.h). The steps set
// while the libraries load (scene step, store) stay.
const bool kFreshStatics = Statics::Keep(g_options, g_dataPath, g_quit, g_quitRequest, g_exitCode, g_focused,
                                         g_fixedAccumulator,
                                         g_hooks, App::runInBackground, App::keepRealTime, App::targetFrameRate, App::vsync);
}  // namespace

const char* App::Usage() {
    return "usage: zarn [--headless] [--frames N] [--fixed-dt S] [--data-dir DIR] [--seed N]\n"
           "            [--script FILE] [--screenshot FILE] [--scene NAME] [--draw-every N] [--help]\n"
           "  --headless      run with no window and no audio device\n"
           "  --frames N      quit after N frames\n"
           "  --fixed-dt S    seconds per frame of a fixed-step run (headless default 1/60)\n"
           "  --data-dir DIR  where saves, settings and the log live\n"
           "                  (default $XDG_DATA_HOME/zarn or ~/.local/share/zarn)\n"
           "  --seed N        seed of the engine's random generator\n"
           "  --script FILE   play the steps of a play script (JSON)\n"
           "  --screenshot FILE  save the last frame of a windowed run as PNG\n"
           "  --scene NAME    look around a scene with a free camera (WASD, Q/E, Shift, drag, wheel)\n"
           "  --draw-every N  windowed: draw one frame in N (and each screenshot's), unpaced\n"
           "  --help          show this text\n";
}

// Returns false at the first bad option with the reason in error; fields already parsed stay set
// in out. --help does not stop the parsing, so a bad option after it still fails. When an option
// is repeated the last value wins.
bool App::ParseArgs(int argc, char** argv, AppOptions& out, std::string& error, bool& wantsHelp) {
    wantsHelp = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            // Advances the outer loop's index too, so the value is not read as an option next. It
            // is taken whatever it looks like, which lets "--seed -5" work.
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            wantsHelp = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--frames") {
            long long n;
            if (!value(v)) return false;
            // Negatives are refused because Run reads a negative count as no limit. Zero is
            // allowed and runs no frame.
            if (!ParseLong(v, n) || n < 0 || n > kMaxFrames)
                return error = "--frames needs a count from 0 to " + std::to_string(kMaxFrames), false;
            out.frames = (long)n;
        } else if (a == "--fixed-dt") {
            double d;
            if (!value(v)) return false;
            // Written as a negated range so that "nan", which strtod accepts, is refused as well:
            // every comparison with it is false.
            if (!ParseDouble(v, d) || !(d > 0 && d <= 1)) return error = "--fixed-dt needs seconds in (0, 1]", false;
            out.fixedDt = d;
            // Switches a windowed run to fixed steps too; a headless run uses them regardless.
            out.fixedDtGiven = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            if (!*v) return error = "--data-dir needs a folder", false;
            out.dataDir = v;
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return false;
            if (!ParseLong(v, n)) return error = "--seed needs a number", false;
            out.hasSeed = true;
            // A negative seed wraps round: -1 becomes 18446744073709551615.
            out.seed = (unsigned long long)n;
        } else if (a == "--script" || a == "--screenshot") {
            if (!value(v)) return false;
            if (!*v) return error = a + " needs a file", false;
            (a == "--script" ? out.script : out.screenshot) = v;
        } else if (a == "--draw-every") {
            long long n;
            if (!value(v)) return false;
            if (!ParseLong(v, n) || n < 1 || n > 1000) return error = "--draw-every needs a count from 1 to 1000", false;
            out.drawEvery = (int)n;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            if (!*v) return error = "--scene needs a scene name", false;
            out.scene = v;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// Resets the loop's state, then prepares the folder, the log and the store in that order, as the
// later ones live in the folder. Hooks are left alone, so they may be added before or after. On
// false the store has not been opened.
bool App::Init(const AppOptions& options) {
    g_options = options;
    g_dataPath = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    g_quit = false;
    g_quitRequest = false;
    g_signalled = 0;
    g_exitCode = 0;
    g_fixedAccumulator = 0;
    Time::Reset();
    if (!MakeDirectories(g_dataPath)) {
        LogError("cannot make the data folder " + g_dataPath);
        return false;
    }
    SetLogFile(g_dataPath + "/zarn.log");
    RemoveStaleTemporaries(g_dataPath);  // a save, the settings or the prefs killed mid-write
    if (g_storeOpen) g_storeOpen(g_dataPath);
    if (options.hasSeed) Random::Seed(options.seed);
    return true;
}

const AppOptions& App::options() { return g_options; }

void App::AddHook(FramePhase phase, Hook hook) { g_hooks[(int)phase].push_back(std::move(hook)); }

void App::ClearHooks() {
    for (auto& h : g_hooks) h.clear();
}

void App::SetSceneStep(bool (*loadPending)()) { g_sceneStep = loadPending; }

// Has to be called before Init for open to run, since Init is its only caller. Any of the three
// may be null and is then skipped.
void App::SetStore(void (*open)(const std::string&), void (*flush)(), void (*close)()) {
    g_storeOpen = open;
    g_storeFlush = flush;
    g_storeClose = close;
}

// The order of the calls is the contract that behaviours and hooks rely on: a pending scene loads
// before anything updates, fixed steps precede the update, and destroyed objects go only after
// rendering.
void App::Frame(double realDelta) {
    FrameStats::BeginFrame();
    Time::Advance(realDelta);
    ++Time::frameCount;  // between frames it names the last frame run
    if (g_signalled) {
        g_signalled = 0;
        RequestQuit();
    }
    if (g_sceneStep) g_sceneStep();
    RunHooks(FramePhase::BeginFrame);

    World::RunStarts();
    g_fixedAccumulator += Time::deltaTime;
    int steps = 0;
    // With a fixed step of 0.02 and a frame of 0.05, two steps run and 0.01 waits for the next
    // frame. The cap of ten keeps a long stall from causing ever longer frames: a delta of 1 would
    // run ten steps and discard the remaining 0.8.
    while (g_fixedAccumulator >= Time::fixedDeltaTime && steps < 10) {
        RunHooks(FramePhase::FixedStep);
        World::RunFixedUpdate();
        g_fixedAccumulator -= Time::fixedDeltaTime;
        ++steps;
    }
    if (steps == 10) g_fixedAccumulator = 0;  // far behind: drop the backlog

    // A second pass, for behaviours added by the fixed steps and their hooks, so they can start
    // before this frame's update.
    World::RunStarts();
    World::RunUpdate();
    Routines::Step();
    RunHooks(FramePhase::Animate);
    World::RunLateUpdate();
    RunHooks(FramePhase::Late);
    FrameStats::BeginRender();
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndFrame);
    // Settled this late so that a request made anywhere earlier in the frame, by a signal or by
    // game code, still gets a complete frame and the quit broadcast.
    if (g_quitRequest) {
        g_quitRequest = false;
        World::BroadcastQuit();
        Quit(0);
    }
    World::ProcessDestroys();
    // Comes after the destroys so that whatever they store is flushed in the same frame.
    if (g_storeFlush) g_storeFlush();
    FrameStats::EndFrame();
}

int App::Run() {
    using clock = std::chrono::steady_clock;
    // Fixed runs pass the same delta to every frame whatever the clock says, which makes them
    // repeatable.
    bool fixed = g_options.headless || g_options.fixedDtGiven;
    auto last = clock::now();
    while (!g_quit && (g_options.frames < 0 || Time::frameCount < g_options.frames)) {
        if (fixed) {
            Frame(g_options.fixedDt);
            if (keepRealTime) {
                // Here last is a schedule, not a measurement: it moves on by exactly one step, so
                // sleep errors do not add up. At 1/60 a frame that takes 10 ms sleeps about 6.7
                // ms; one that takes 20 ms does not sleep, and the next frames make up the 3.3 ms.
                last += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(g_options.fixedDt));
                auto now = clock::now();
                if (last < now - std::chrono::milliseconds(250)) last = now;  // a slow stretch is not caught up
                std::this_thread::sleep_until(last);
                continue;
            }
        } else {
            auto now = clock::now();
            // Measured from frame start to frame start, so the sleep below counts as part of the
            // next delta.
            double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            Frame(dt);
        }
        // Headless runs, a target of zero or less, and runs that skip drawing go as fast as they
        // can.
        if (!g_options.headless && targetFrameRate > 0 && g_options.drawEvery == 1) {
            auto next = last + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
            if (fixed) last = clock::now();
            std::this_thread::sleep_until(next);
        }
    }
    return g_exitCode;
}

// Hooks run while the world still exists, and the store closes only after the world is cleared, so
// objects being torn down can still write to it.
void App::Shutdown() {
    RunHooks(FramePhase::Shutdown);
    World::Clear();
    if (g_storeClose) g_storeClose();
    WaitForFileJobs();  // a save handed to the writer reaches the disk before the app ends
    SetLogFile("");
}

const std::string& App::persistentDataPath() { return g_dataPath; }
bool App::isHeadless() { return g_options.headless; }
bool App::isFocused() { return g_focused; }

void App::SetFocus(bool focused) {
    // Repeated reports of the same state are dropped, so behaviours hear of changes only. The flag
    // is set before the broadcast, so a handler that asks isFocused gets the new answer.
    if (focused == g_focused) return;
    g_focused = focused;
    World::BroadcastFocus(focused);
}

// Takes effect when the current frame is over and sends no quit broadcast; RequestQuit is the way
// that tells the world first.
void App::Quit(int exitCode) {
    g_quit = true;
    g_exitCode = exitCode;
}
void App::RequestQuit() { g_quitRequest = true; }

void App::QuitOnSignals() {
    for (int sig : {SIGTERM, SIGINT}) std::signal(sig, OnQuitSignal);
}

bool App::quitRequested() { return g_quit; }
int App::exitCode() { return g_exitCode; }
std::string App::version() { return ZARN_VERSION; }

bool App::OpenURL(const std::string& url) {
    bool ok = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    // Unsigned matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and fail the
    // test for control characters.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) ok = false;  // no spaces or control characters
    if (!ok) {
        LogError("refused to open \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    // An argument vector, never a shell string; the address starts with http so it is no option.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid;
    // posix_spawnp returns the error number instead of setting errno, so rc goes straight to
    // strerror.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        LogError(std::string("cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // Reap it in the background so no zombie is left.
    std::thread([pid] {
        int status;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine
