#pragma once
// Frame time. Scaled time stops at timeScale 0; unscaled time always runs.

namespace engine {

class Time {
public:
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
    static inline float deltaTime = 0;          // scaled, capped at kMaxDeltaTime
    static inline float unscaledDeltaTime = 0;  // capped at kMaxDeltaTime too
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;  // 50 Hz physics
    static inline double time = 0;               // scaled seconds since start
    static inline double unscaledTime = 0;
    static inline double realtimeSinceStartup = 0;  // wall clock (fixed-step runs: stepped)
    static inline long frameCount = 0;

    // Called once per frame by the app with the frame's real duration.
    static void Advance(double realDelta);
    static void Reset();
};

}  // namespace engine
