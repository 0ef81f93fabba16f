#pragma once
/// A headless engine on a virtual clock, for tests: no window, no GL, no sound. Registers scene 0
/// with the builder given and steps frames of 1/30 s by hand.
#include <functional>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "platform/Clock.h"

namespace zb::test {

class HeadlessEngine {
public:
    explicit HeadlessEngine(std::function<void()> buildScene = [] {});
    ~HeadlessEngine();

    Engine& engine() { return _engine; }
    Scene& scene() { return _engine.GetScene(); }
    VirtualClock& clock() { return _clock; }
    /// Advances the clock by dt and runs one frame.
    void Step(double dt = 1.0 / 30.0);
    void StepFrames(int frames, double dt = 1.0 / 30.0);
    /// Steps frames until `seconds` of game time have passed.
    void RunFor(double seconds, double dt = 1.0 / 30.0);

private:
    VirtualClock _clock;
    Engine _engine;
};

} // namespace zb::test
