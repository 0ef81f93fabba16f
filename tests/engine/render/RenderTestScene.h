#pragma once
// A headless engine on a virtual clock, with a scene that the test fills in.
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Screen.h"
#include "engine/scene/SceneObject.h"
#include "platform/Clock.h"

namespace zb::test {

class RenderTestScene {
public:
    RenderTestScene()
    {
        Clock::Install(&clock);
        Screen::Set({720, 1280}, 1);
        engine = std::make_unique<Engine>();
        engine->GetScene().Register(0, "test", [] {});
        engine->Boot(0);
    }
    ~RenderTestScene()
    {
        engine.reset();
        Clock::Install(nullptr);
    }
    void Step(double seconds = 1 / 30.0)
    {
        clock.Advance(seconds);
        engine->Step();
    }

    VirtualClock clock;
    std::unique_ptr<Engine> engine;
};

} // namespace zb::test
