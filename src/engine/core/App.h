#pragma once
// The application: options, the data folder, the frame loop and application services.
// Facilities (input, physics, animation, drawing, audio, network) plug into the frame
// through hooks; the frame runs them in this order:
//   scene load (if requested) -> BeginFrame hooks (events, input, network)
//   -> fixed steps at 50 Hz of scaled time (FixedStep hooks, then FixedUpdate)
//   -> Start, Update -> step routines -> Animate hooks -> LateUpdate -> Late hooks
//   (tweens) -> Render hooks -> EndFrame hooks (audio) -> destroys -> prefs flush.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class FramePhase { BeginFrame, FixedStep, Animate, Late, Render, EndFrame, Shutdown };

struct AppOptions {
    bool headless = false;
    long frames = -1;          // quit after this many frames; -1: run until quit
    double fixedDt = 1.0 / 60;  // frame step of headless runs
    bool fixedDtGiven = false;  // windowed runs step by it too when given
    std::string dataDir;       // empty: $XDG_DATA_HOME/zarn or ~/.local/share/zarn
    bool hasSeed = false;
    unsigned long long seed = 0;
    std::string script;      // a play script to run (script/PlayScript.h)
    std::string screenshot;  // a picture of the last frame of a windowed run
    std::string scene;       // developer view: this scene with a free-look camera
    // A windowed run that draws one frame in this many (and every frame a screenshot
    // asks for) and waits for no frame rate: long play scripts under software GL.
    int drawEvery = 1;
};

class App {
public:
    // Parses the command line. Returns false and sets `error` for unknown options or
    // bad values; `wantsHelp` for --help.
    static bool ParseArgs(int argc, char** argv, AppOptions& out, std::string& error, bool& wantsHelp);
    static const char* Usage();

    // Makes the data folder, opens the log file, loads the stored preferences, seeds.
    static bool Init(const AppOptions& options);
    static const AppOptions& options();

    // Runs frames until Quit or the frame limit. Returns the exit code.
    static int Run();
    // One frame with the given real duration (tests drive frames with this).
    static void Frame(double realDelta);
    static void Shutdown();

    using Hook = std::function<void()>;
    // Adds a hook; hooks of a phase run in the order added. FixedStep hooks run once per
    // fixed step, before FixedUpdate.
    static void AddHook(FramePhase phase, Hook hook);
    static void ClearHooks();

    // Steps of every frame owned by facilities above core, registered when their library
    // loads and kept by ClearHooks: the scene manager's pending load, run before the
    // BeginFrame hooks; the stored preferences, opened in the data folder at Init, flushed
    // after the frame's destroys and closed at Shutdown.
    static void SetSceneStep(bool (*loadPending)());
    static void SetStore(void (*open)(const std::string& dataDir), void (*flush)(), void (*close)());

    // Application services.
    static const std::string& persistentDataPath();
    static bool isHeadless();
    static bool runInBackground;
    // A fixed-step run keeps to the wall clock, one step per step of real time: a room game,
    // whose other members and server live in real time, even headless.
    static bool keepRealTime;
    static int targetFrameRate;  // -1: no limit
    static bool vsync;
    static bool isFocused();
    static void SetFocus(bool focused);  // routes OnApplicationFocus
    static void Quit(int exitCode = 0);
    // The player asks to end (the window's close button, the desktop's quit, a signal): at
    // the end of the current frame every behaviour gets OnApplicationQuit, then the app
    // quits with 0.
    static void RequestQuit();
    // SIGTERM and SIGINT become a quit request, taken at the next frame; a second signal
    // before it is taken ends the process at once.
    static void QuitOnSignals();
    static bool quitRequested();
    static int exitCode();
    // Opens an http(s) address in the desktop's browser; anything else is refused.
    static bool OpenURL(const std::string& url);
    static std::string version();
};

}  // namespace engine
