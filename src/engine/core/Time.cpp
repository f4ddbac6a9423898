#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace engine {

void Time::Advance(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    realtimeSinceStartup += realDelta;
    unscaledDeltaTime = (float)std::min<double>(realDelta, kMaxDeltaTime);
    float scale = std::max(0.0f, timeScale);
    deltaTime = std::min(unscaledDeltaTime * scale, kMaxDeltaTime);
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    time = unscaledTime = realtimeSinceStartup = 0;
    frameCount = 0;
}

namespace {
// Each test case starts from this as a fresh process has it (engine/core/Statics.h).
const bool kFreshStatics = (Statics::OnReset(&Time::Reset), true);
}  // namespace

}  // namespace engine
