/*
 * Times frames, and the driver and swap spans within them, in wall time and this thread's CPU
 * time. BeginFrame clears the running totals, BeginRender notes the logic part, spans add their
 * cost as they end, and EndFrame publishes the totals as the last frame. The state is one unlocked
 * global, so the calls belong on one thread.
 */
#include "engine/core/FrameStats.h"

#include <time.h>

namespace engine {
namespace {
using Clock = std::chrono::steady_clock;

struct Counting {
    FrameTimes current, last;
    Clock::time_point frameStart;
    double frameStartCpu = 0;
    int frameDepth = 0;
    int spanDepth = 0;
};
Counting g_stats;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}
}  // namespace

const FrameTimes& FrameStats::last() { return g_stats.last; }

void FrameStats::BeginFrame() {
    if (g_stats.frameDepth++ > 0) return;
    g_stats.current = {};
    g_stats.frameStart = Clock::now();
    g_stats.frameStartCpu = ThreadCpu();
}

void FrameStats::BeginRender() {
    if (g_stats.frameDepth == 1) g_stats.current.logic = Since(g_stats.frameStart);
}

void FrameStats::EndFrame() {
    // An EndFrame without a begin does nothing, and a nested one only lowers the depth.
    if (g_stats.frameDepth == 0 || --g_stats.frameDepth > 0) return;
    g_stats.current.frame = Since(g_stats.frameStart);
    g_stats.current.frameCpu = ThreadCpu() - g_stats.frameStartCpu;
    g_stats.last = g_stats.current;
}

// Only the outermost span reads the clocks; time in an inner one goes to the outer span's cost,
// even if theirs differ.
FrameStats::Span::Span(Cost cost) : m_cost(cost), m_outer(g_stats.spanDepth++ == 0) {
    if (!m_outer) return;
    m_start = Clock::now();
    m_startCpu = ThreadCpu();
}

FrameStats::Span::~Span() {
    --g_stats.spanDepth;
    if (!m_outer) return;
    const double s = Since(m_start), cpu = ThreadCpu() - m_startCpu;
    if (m_cost == Cost::Swap) {
        g_stats.current.swap += s;
        g_stats.current.swapCpu += cpu;
    } else {
        g_stats.current.driver += s;
        g_stats.current.driverCpu += cpu;
        ++g_stats.current.driverSpans;
    }
}

}  // namespace engine
