/*
 * Gives the UI tests their engine, canvas and pointer input. Pushed events wait in the Input queue
 * until the next Step handles them, so a test reads results after stepping; Tap and Drag do both.
 * Positions are in screen points from the bottom left, which equal canvas points at the 720 x 1280
 * set here.
 */
#pragma once
// A headless engine with an event system and one canvas, stepped on a virtual clock.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessEngine.h"

namespace zb {

class UiFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // Screen and Input are static and outlive a test, so both are put into a known state
        // before the engine is made.
        Screen::Set({720, 1280}, 1);
        Input::Clear();
        headless = std::make_unique<test::HeadlessEngine>();
        // The engine owns the event system, so this pointer is good until TearDown resets the
        // engine.
        events = &headless->engine().AddSystem(std::make_unique<EventSystem>());
        canvas = MakeCanvas("Canvas", 0);
    }
    void TearDown() override
    {
        headless.reset();
        Input::Clear();
        // A test may have changed the screen size, so it is put back.
        Screen::Set({720, 1280}, 1);
    }

    Ref<Canvas> MakeCanvas(std::string name, int sortOrder)
    {
        auto object = SceneObject::Create(std::move(name));
        object->AddComponent<RectTransform>();
        auto c = object->AddComponent<Canvas>();
        c->SetSortOrder(sortOrder);
        return c;
    }
    /// A widget with an image, anchored and pivoted at `anchor`.
    Ref<RectTransform> Box(std::string name, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size)
    {
        auto rt = CreateUiObject(std::move(name), parent);
        rt->Place(anchor, position, size);
        rt->Owner().AddComponent<ImageView>();
        return rt;
    }
    SceneObject& Root() { return canvas->Owner(); }

    void Step(double seconds = 1.0 / 30) { headless->Step(seconds); }
    void Push(InputEvent::Kind kind, Vec2 position)
    {
        InputEvent e;
        e.kind = kind;
        e.position = position;
        Input::Push(e);
    }
    void Tap(Vec2 position)
    {
        // Press and release are handled in the same frame.
        Push(InputEvent::Kind::PointerDown, position);
        Push(InputEvent::Kind::PointerUp, position);
        Step();
    }
    /// Presses at `from`, moves to `to` in `steps` frames, and releases there unless `release` is false.
    void Drag(Vec2 from, Vec2 to, int steps, bool release = true)
    {
        // The press gets a frame of its own, then each move covers an equal share: 500 to 800 in 3
        // steps passes 600, 700 and 800.
        Push(InputEvent::Kind::PointerDown, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Push(InputEvent::Kind::PointerMove, from + (to - from) * (float(i) / float(steps)));
            Step();
        }
        if (release) {
            Push(InputEvent::Kind::PointerUp, to);
            Step();
        }
    }
    // An empty string means that nothing was hit.
    std::string NameAt(Vec2 p)
    {
        auto hit = events->ObjectAt(p);
        return hit ? hit->Name() : "";
    }

    std::unique_ptr<test::HeadlessEngine> headless;
    EventSystem* events = nullptr;
    Ref<Canvas> canvas;
};

// Failures are reported at the lines in here, so a caller that loops over cases needs a trace to
// tell which one failed.
inline void ExpectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
    EXPECT_NEAR(actual.w, expected.w, 0.01f);
    EXPECT_NEAR(actual.h, expected.h, 0.01f);
}

} // namespace zb
