// What the window's events do to the frame: a minimised game pauses and draws nothing, closing quits.
#include <deque>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "platform/Window.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

// A window without a screen: a test queues events with Post, and PollEvent hands them out oldest
// first, then nullopt once the queue is empty.
class QueuedWindow final : public Window {
public:
    std::deque<WindowEvent> events;

    std::optional<WindowEvent> PollEvent() override
    {
        if (events.empty())
            return std::nullopt;
        WindowEvent next = events.front();
        events.pop_front();
        return next;
    }
    glm::ivec2 Size() const override { return {720, 1280}; }
    glm::ivec2 DrawableSize() const override { return {720, 1280}; }
    void SwapBuffers() override {}
    void SetTitle(const std::string&) override {}
    void SetFullScreen(bool) override {}
    void SetSwapInterval(int) override {}

    void Post(WindowEvent::Kind kind)
    {
        WindowEvent event;
        event.kind = kind;
        events.push_back(event);
    }
};

// Counts the frames that reach drawing, which makes a skipped frame visible as a count that stands
// still.
class CountsFrames final : public EngineSystem {
public:
    int drawn = 0;
    void OnRender() override { ++drawn; }
};

TEST(EngineWindow, AMinimisedGameIsPausedAndDrawsNothingUntilRestored)
{
    test::HeadlessEngine headless;
    QueuedWindow window;
    Engine& engine = headless.engine();
    engine.SetWindow(&window);
    engine.SetRendering(true);
    CountsFrames& frames = engine.AddSystem(std::make_unique<CountsFrames>());

    headless.StepFrames(2);
    EXPECT_EQ(frames.drawn, 2);

    window.Post(WindowEvent::Kind::Minimized);
    // The count stays at 2 from the first of these steps on, so the event must take effect before
    // that frame would be drawn.
    headless.StepFrames(5);
    EXPECT_EQ(frames.drawn, 2);
    EXPECT_TRUE(engine.IsPaused());

    window.Post(WindowEvent::Kind::Restored);
    headless.StepFrames(1);
    EXPECT_EQ(frames.drawn, 3);
    EXPECT_FALSE(engine.IsPaused());

    window.Post(WindowEvent::Kind::Quit);
    // The step that meets the quit event returns false yet still draws, taking the count from 3 to
    // 4. The second call draws nothing.
    EXPECT_FALSE(engine.Step());
    EXPECT_FALSE(engine.Step()) << "a game that quit runs no more frames";
    EXPECT_EQ(frames.drawn, 4) << "the frame in which the window closed is still finished";
    // The window is declared after the engine's holder and so is destroyed before it; detaching it
    // here leaves the engine no pointer to a dead window.
    engine.SetWindow(nullptr);
}

} // namespace
} // namespace zb
