#include <chrono>
#include <thread>

#include "Fixture.h"
#include "engine/core/FrameStats.h"

using namespace engine;
using std::chrono::milliseconds;

namespace {
void Busy(milliseconds d) { std::this_thread::sleep_for(d); }
}  // namespace

// The driver and the swap are cut out of the frame once each, so our own code is what is
// left; a span opened inside a span must not count twice.
TEST_F(EngineTest, FrameStatsKeepDriverAndSwapApartFromOwnCode) {
    App::AddHook(FramePhase::Late, [] { Busy(milliseconds(2)); });
    App::AddHook(FramePhase::Render, [] {
        FrameStats::Span outer(FrameStats::Cost::Driver);
        FrameStats::Span inner(FrameStats::Cost::Driver);  // a render texture's camera inside a submit
        Busy(milliseconds(3));
    });
    App::AddHook(FramePhase::EndFrame, [] {
        FrameStats::Span swap(FrameStats::Cost::Swap);
        Busy(milliseconds(1));
    });
    Frames();
    const FrameTimes& t = FrameStats::last();
    EXPECT_EQ(t.driverSpans, 1);
    EXPECT_GE(t.driver, 0.003);
    EXPECT_GE(t.swap, 0.001);
    EXPECT_GE(t.logic, 0.002);
    EXPECT_LE(t.logic + t.driver + t.swap, t.frame);
    EXPECT_GE(t.ownCode(), t.logic);

    // The next frame starts from nothing: the spans of the last do not carry over.
    App::ClearHooks();
    Frames();
    EXPECT_EQ(FrameStats::last().driverSpans, 0);
    EXPECT_EQ(FrameStats::last().driver, 0);
}

// A frame driven from inside a frame belongs to the outer one, which still ends whole.
TEST_F(EngineTest, FrameStatsCountANestedFrameInTheOuterOne) {
    bool nested = false;
    App::AddHook(FramePhase::Render, [&nested] {
        if (nested) return;
        nested = true;
        App::Frame(1.0 / 60);
        FrameStats::Span driver(FrameStats::Cost::Driver);
        Busy(milliseconds(2));
    });
    Frames();
    EXPECT_EQ(FrameStats::last().driverSpans, 1);
    EXPECT_GE(FrameStats::last().driver, 0.002);
    EXPECT_LE(FrameStats::last().driver, FrameStats::last().frame);
}
