/*
 * Opens an SDL window with an OpenGL context, or when headless only records a virtual size, and
 * ties either one to the app's frame through hooks. All state sits in one WState, and a null
 * window pointer there is what marks a windowless run. In a frame, events are drained through
 * Dispatch first, then the renderer draws, and last the finished picture is blitted and swapped.
 * Size changes end in ReadDrawableSize, which keeps the renderer's idea of the screen in step with
 * the window.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/App.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// drawW and drawH mean something only while window is set; without one the virtual size is the
// screen size. initialised is kept apart from window because a headless run is initialised with no
// window at all.
struct WState {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool initialised = false;
    int virtualW = 1920, virtualH = 1080;
    int drawW = 0, drawH = 0;
    int swapInterval = -2;  // applied swap interval; -2: none yet
    std::vector<std::pair<int, Window::EventListener>> listeners;
    int nextListener = 1;
};
WState& W() {
    static WState w;
    return w;
}
// Each test case starts at the first size of a window-less run (engine/core/Statics.h).
const bool kFreshSize = (Statics::OnReset([] {
                             WState& w = W();
                             if (w.window) return;
                             w.virtualW = WState{}.virtualW;
                             w.virtualH = WState{}.virtualH;
                         }),
                         true);
// Listeners belong to the case that added them: one left behind would run for the next case
// with what it captured gone, and every install would add one more.
const bool kFreshListeners = (Statics::OnReset([] { W().listeners.clear(); }), true);

// Needs an open window. The first attach and later size changes both come through here, so
// Renderer::AttachGL has to cope with being called again with a new size.
void ReadDrawableSize() {
    WState& w = W();
    SDL_GL_GetDrawableSize(w.window, &w.drawW, &w.drawH);
    Renderer::AttachGL(w.drawW, w.drawH);
}

// Called for each presented frame, so it returns early unless App::vsync has changed. The starting
// value -2 equals neither 0 nor 1, which makes the first call go through to SDL.
void ApplyVsync() {
    WState& w = W();
    int want = App::vsync ? 1 : 0;
    if (want == w.swapInterval) return;
    static bool told = false;  // some displays (Xvfb) have no vsync; say so once
    if (SDL_GL_SetSwapInterval(want) != 0 && !told) {
        told = true;
        LogInfo(std::string("vsync is not available: ") + SDL_GetError());
    }
    // Stored even when SDL refused, so a display without vsync is not asked again until the
    // setting flips.
    w.swapInterval = want;
}

// A drawn frame hands the driver vertex streams of megabytes, fresh storage each frame.
// Left to the heap they leave holes tens of megabytes big in it after a fight; mapped on
// their own they go back to the system when freed. (An environment setting wins.)
void KeepBigBuffersOffTheHeap() {
#if defined(__GLIBC__)
    // Setting the threshold by hand also stops glibc from raising it by itself as mapped blocks
    // are freed, which would send these buffers back to the heap.
    if (!std::getenv("MALLOC_MMAP_THRESHOLD_")) mallopt(M_MMAP_THRESHOLD, (int)Window::kBigBufferBytes);
#endif
}

void Present() {
    WState& w = W();
    // After a swap the back buffer's contents are undefined, so a frame that drew nothing must not
    // swap; the window keeps its last picture.
    if (!w.window || !Renderer::lastFrameDrawn()) return;
    ApplyVsync();
    {
        FrameStats::Span driver(FrameStats::Cost::Driver);
        Renderer::BlitToWindow();
    }
    FrameStats::Span swap(FrameStats::Cost::Swap);
    SDL_GL_SwapWindow(w.window);
}
}  // namespace

bool Window::Init(const WindowOptions& o) { return Init(o, App::isHeadless()); }

bool Window::Init(const WindowOptions& o, bool headless) {
    WState& w = W();
    if (w.initialised) return true;
    // At least 1, as both sizes are divisors in the fit to the desktop below.
    w.virtualW = std::max(o.width, 1);
    w.virtualH = std::max(o.height, 1);
    if (!headless) {
        KeepBigBuffersOffTheHeap();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            LogError(std::string("cannot start SDL video: ") + SDL_GetError());
            return false;
        }
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before either.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        // Landscape at the asked size, shrunk (same shape) to fit a smaller desktop.
        int ww = w.virtualW, wh = w.virtualH;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
            (ww > usable.w || wh > usable.h)) {
            // The smaller ratio wins so both sides fit. For 1920x1080 on a usable area of 960x700,
            // f = min(0.5, 0.648) = 0.5 and the window is 960x540.
            double f = std::min((double)usable.w / ww, (double)usable.h / wh);
            ww = std::max(1, (int)(ww * f));
            wh = std::max(1, (int)(wh * f));
        }
        w.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!w.window) {
            LogError(std::string("cannot open the window: ") + SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        SDL_SetWindowMinimumSize(w.window, 640, 360);
        w.gl = SDL_GL_CreateContext(w.window);
        // epoxy_gl_version gives major * 10 + minor, so 33 is OpenGL 3.3. It needs a current
        // context, which the order of these tests ensures.
        if (!w.gl || SDL_GL_MakeCurrent(w.window, w.gl) != 0 || epoxy_gl_version() < 33) {
            LogError(std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError());
            if (w.gl) SDL_GL_DeleteContext(w.gl);
            SDL_DestroyWindow(w.window);
            w.window = nullptr;
            w.gl = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        // A new context has no interval applied yet; a value left from an earlier Init would make
        // ApplyVsync skip it.
        w.swapInterval = -2;
        ApplyVsync();
        ReadDrawableSize();
        LogInfo(std::string("OpenGL ") + (const char*)glGetString(GL_VERSION) + " on " +
                (const char*)glGetString(GL_RENDERER));
    }
    w.initialised = true;
    // Shutdown leaves these hooks in place, so they must be cleared before another Init or each
    // phase would run twice.
    App::AddHook(FramePhase::BeginFrame, [] {
        if (W().window) PumpEvents();
    });
    App::AddHook(FramePhase::Render, [] { Renderer::BeginDraw(); });
    // EndDraw comes first because Present asks the renderer whether this frame was drawn.
    App::AddHook(FramePhase::EndFrame, [] {
        Renderer::EndDraw();
        Present();
    });
    App::AddHook(FramePhase::Shutdown, [] { Shutdown(); });
    return true;
}

void Window::Shutdown() {
    WState& w = W();
    if (w.window) {
        // The renderer lets go while the context still exists, since GL objects cannot be released
        // once it is gone.
        Renderer::DetachGL();
        SDL_GL_DeleteContext(w.gl);
        SDL_DestroyWindow(w.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    w.window = nullptr;
    w.gl = nullptr;
    w.initialised = false;
}

bool Window::isOpen() { return W().window != nullptr; }
int Window::width() { return W().window ? W().drawW : W().virtualW; }
int Window::height() { return W().window ? W().drawH : W().virtualH; }

void Window::SetSize(int width, int height) {
    WState& w = W();
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (w.window) {
        SDL_SetWindowSize(w.window, width, height);
        ReadDrawableSize();
    } else {
        w.virtualW = width;
        w.virtualH = height;
    }
}

bool Window::isFullScreen() {
    // SDL's desktop full screen value includes the plain full screen bit, so a non-zero result
    // covers both kinds.
    return W().window && (SDL_GetWindowFlags(W().window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullScreen(bool fs) {
    WState& w = W();
    if (!w.window) return;
    if (SDL_SetWindowFullscreen(w.window, fs ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        LogWarning(std::string("cannot change full screen: ") + SDL_GetError());
    ReadDrawableSize();
}

int Window::AddEventListener(EventListener l) {
    WState& w = W();
    int id = w.nextListener++;
    w.listeners.emplace_back(id, std::move(l));
    return id;
}

void Window::RemoveEventListener(int id) {
    auto& l = W().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Dispatch(e);
}

// The window's own handling runs before the listeners, so on a resize they already see the new
// size.
void Window::Dispatch(const SDL_Event& e) {
    WState& w = W();
    switch (e.type) {
        case SDL_QUIT:
            App::RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: App::SetFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: App::SetFocus(false); break;
                case SDL_WINDOWEVENT_CLOSE: App::RequestQuit(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    if (w.window) ReadDrawableSize();
                    break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            // Key repeats are skipped, or holding F11 would flip the mode back and forth.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat && w.window) SetFullScreen(!isFullScreen());
            break;
        default:
            break;
    }
    // A copy: listeners may add or remove listeners.
    auto listeners = w.listeners;
    // Because of the copy, a listener removed during this event still receives it, and one added
    // waits for the next. The catches keep one failing listener from stopping the rest.
    for (auto& [id, fn] : listeners) {
        try {
            fn(e);
        } catch (const std::exception& ex) {
            LogError(std::string("event listener failed: ") + ex.what());
        } catch (...) {
            LogError("event listener failed with an unknown exception");
        }
    }
}

}  // namespace engine
