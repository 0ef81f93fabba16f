#pragma once
// A headless engine on a virtual clock with the framework's modules and the tween and physics
// systems the play field needs, booting a scene built by the test. Fails the test on any logged
// exception beyond those it expects.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "framework/modules/Modules.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace zb::test {

class FieldEngine {
public:
    explicit FieldEngine(std::function<void()> buildScene)
    {
        Clock::Install(&_clock);
        Time::Mutable().startSeconds = _clock.SteadySeconds();
        _engine = std::make_unique<Engine>();
        _engine->AddSystem(std::make_unique<TweenSystem>());
        _engine->AddSystem(std::make_unique<PhysicsSystem>());
        _engine->GetScene().Register(0, "test", std::move(buildScene));
        framework::InstallModules(*_engine);
        _engine->Boot(0);
        _engine->Step(); // the first frame has no length
    }
    ~FieldEngine()
    {
        _engine->Shutdown();
        _engine.reset();
        framework::ResetModules();
        Clock::Install(nullptr);
        EXPECT_EQ(Log::ExceptionCount(), _exceptions + expectedExceptions) << "exceptions were logged";
    }

    void Step(double dt = 1.0 / 30.0)
    {
        _clock.Advance(dt);
        _engine->Step();
    }
    void StepFrames(int frames, double dt = 1.0 / 30.0)
    {
        for (int i = 0; i < frames; ++i)
            Step(dt);
    }
    void RunFor(double seconds) { StepFrames(int(seconds * 30 + 0.5)); }

    int expectedExceptions = 0;

private:
    VirtualClock _clock;
    std::unique_ptr<Engine> _engine;
    int _exceptions = Log::ExceptionCount();
};

} // namespace zb::test
