#pragma once
// Where the main thread's time of a frame goes: the whole frame, the part before drawing,
// and the time spent waiting inside the graphics driver and the buffer swap, kept apart so
// a benchmark can tell our own code (logic, culling, batching, UI) from the driver's work.
// The app frames it; the renderer wraps its few flush points (batch submits, camera draws,
// uploads, the present) in spans. Always on: a few clock reads a frame (a handful of spans),
// no allocation.
#include <chrono>

namespace engine {

struct FrameTimes {
    double frame = 0;   // seconds of the whole App::Frame
    double logic = 0;   // before the Render hooks: events, physics, behaviours, animation
    double driver = 0;  // inside GL calls that draw, clear, upload or read back
    double swap = 0;    // inside the buffer swap
    int driverSpans = 0;
    // The same three in this thread's CPU time, which a busy machine does not inflate (time
    // the thread was waiting or not scheduled is left out).
    double frameCpu = 0, driverCpu = 0, swapCpu = 0;
    // Our own code: the frame less the driver and the swap.
    double ownCode() const { return frame - driver - swap; }
    double ownCodeCpu() const { return frameCpu - driverCpu - swapCpu; }
};

class FrameStats {
public:
    enum class Cost { Driver, Swap };

    // The last finished frame (all zero before the first).
    static const FrameTimes& last();

    // Called by App::Frame; a frame run inside a frame counts towards the outer one.
    static void BeginFrame();
    static void BeginRender();
    static void EndFrame();

    // Adds the time from construction to destruction to one cost. Spans inside a span
    // (a camera drawing into a render texture while a batch submits) count once.
    class Span {
    public:
        explicit Span(Cost cost);
        ~Span();
        Span(const Span&) = delete;
        Span& operator=(const Span&) = delete;

    private:
        Cost m_cost;
        bool m_outer;
        std::chrono::steady_clock::time_point m_start;
        double m_startCpu = 0;
    };
};

}  // namespace engine
