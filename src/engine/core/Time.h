#pragma once
/// Game time of the running engine. The engine advances it once per frame from the installed clock;
/// everything that moves reads it here.
#include <cstdint>

namespace zb {

/// The figures that the engine advances each frame.
struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double startSeconds = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    /// Seconds of game time since the start (scaled, paused while the app is paused).
    static float time() { return float(s.time); }
    static double timeAsDouble() { return s.time; }
    static float deltaTime() { return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime; }
    static float unscaledTime() { return float(s.unscaledTime); }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static float fixedTime() { return float(s.fixedTime); }
    /// Real seconds since the engine started, read from the clock now.
    static double realtimeSinceStartup();
    static int64_t frameCount() { return s.frameCount; }
    static float timeScale() { return s.timeScale; }
    static void SetTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
    static bool InFixedStep() { return s.inFixedStep; }

    /// The engine's own access; nothing else writes it.
    static TimeState& Mutable() { return s; }

private:
    static inline TimeState s;
};

} // namespace zb
