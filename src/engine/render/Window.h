#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (libepoxy). Landscape, default
// 1920x1080, resizable, F11 toggles full screen; vsync follows App::vsync each frame (the
// frame rate cap is App::targetFrameRate, applied by App::Run).
//
// Init adds the frame hooks: BeginFrame pumps SDL events and hands every event to the
// listeners (input subscribes here); focus changes go to App::SetFocus, closing the window
// (or the desktop's quit) to App::RequestQuit. Render/EndFrame draw and present (Renderer.h). Headless there is no window
// and no SDL video: the hooks run the null renderer and the screen has a virtual size.
#include <cstddef>
#include <functional>
#include <string>

union SDL_Event;

namespace engine {

struct WindowOptions {
    std::string title = "zarn";
    int width = 1920;
    int height = 1080;
};

class Window {
public:
    // Opens the window (or, headless, only sets up the null renderer) and adds the frame
    // hooks. Headless when App::isHeadless(). False with a log line when SDL or GL fails.
    // A second Init does nothing until Shutdown (after App::ClearHooks: Shutdown, then Init).
    // Event listeners and render passes outlive Shutdown.
    static bool Init(const WindowOptions& options = {});
    static bool Init(const WindowOptions& options, bool headless);
    // Closes the window (also run by the Shutdown hook). Safe to call twice.
    static void Shutdown();
    static bool isOpen();  // a real window exists
    // With a window open, blocks of memory this big or bigger are mapped on their own
    // rather than carved from the heap (the driver's per-frame buffers).
    static constexpr size_t kBigBufferBytes = 512 * 1024;

    // The screen size in pixels: the window's drawable, or the virtual headless size.
    static int width();
    static int height();
    // Resizes the window; headless it sets the virtual screen size (tests of layout).
    static void SetSize(int width, int height);
    static bool isFullScreen();
    static void SetFullScreen(bool fullScreen);

    // Every SDL event of the frame goes to every listener, in the order added.
    using EventListener = std::function<void(const SDL_Event&)>;
    static int AddEventListener(EventListener listener);
    static void RemoveEventListener(int id);

    // Polls SDL events and fans them out (the BeginFrame hook; tests may call it).
    static void PumpEvents();
    // Hands one event to the window's own handling and the listeners, as if polled
    // (scripted input and tests).
    static void Dispatch(const SDL_Event& event);
};

}  // namespace engine
