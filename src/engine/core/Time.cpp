#include "engine/core/Time.h"

#include <algorithm>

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

}  // namespace engine
