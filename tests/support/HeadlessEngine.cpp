/*
 * Boots an engine with a single scene on its own virtual clock, which Step advances just before
 * each frame.
 */
#include "support/HeadlessEngine.h"

namespace zb::test {
namespace {
VirtualClock& Installed(VirtualClock& clock)
{
    Clock::Install(&clock);
    return clock;
}
} // namespace

HeadlessEngine::HeadlessEngine(std::function<void()> buildScene) : _engine()
{
    // The clock goes in before the start time is read and before Boot, so the engine's time begins
    // on the virtual clock.
    Installed(_clock);
    Time::Mutable().startSeconds = _clock.SteadySeconds();
    _engine.GetScene().Register(0, "test", std::move(buildScene));
    _engine.Boot(0);
}

HeadlessEngine::~HeadlessEngine()
{
    _engine.Shutdown();
    // The installed pointer leads to a member, so it is withdrawn before that member is destroyed.
    Clock::Install(nullptr);
}

void HeadlessEngine::Step(double dt)
{
    _clock.Advance(dt);
    _engine.Step();
}

void HeadlessEngine::StepFrames(int frames, double dt)
{
    for (int i = 0; i < frames; ++i)
        Step(dt);
}

void HeadlessEngine::RunFor(double seconds, double dt)
{
    // Rounds to the nearest whole frame: 1 s at 1/30 s gives int(30.5) = 30.
    const int frames = int(seconds / dt + 0.5);
    StepFrames(frames, dt);
}

} // namespace zb::test
