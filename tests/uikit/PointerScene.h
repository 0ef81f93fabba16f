#pragma once
// A camera ten units before a 4 x 4 panel at the origin, with a 2 x 2 button in its middle and a
// plain receiver beside it; the mouse drives them through the real input events.
#include <vector>

#include "UikitFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "uikit/elements/ZenthoButton.h"
#include "uikit/elements/ZenthoImage.h"
#include "uikit/input/ZenthoUIInput.h"

namespace zb::test {

struct PointerScene {
    Ref<ZenthoUIInput> panel;
    Ref<ZenthoUIInputReceiver> center, side;
    Ref<ZenthoButton> button;
    std::vector<InputTracker::InputEvent> centerEvents, sideEvents;
    int clicks = 0;

    PointerScene()
    {
        auto cam = SceneObject::Create("camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        auto panelObject = MakeRectObject("panel", {8, 4});
        panel = panelObject->AddComponent<ZenthoUIInput>();
        auto b = MakeRectObject("button", {2, 2}, &panelObject->transform());
        center = b->AddComponent<ZenthoUIInputReceiver>();
        button = b->AddComponent<ZenthoButton>();
        auto s = MakeRectObject("side", {2, 2}, &panelObject->transform());
        s->transform().SetLocalPosition({3, 0, 0});
        side = s->AddComponent<ZenthoUIInputReceiver>();
        panel->_receivers = {center, side};
        button->_onClick += [this] { ++clicks; };
        center->_onEvent +=
            [this](InputTracker::InputType, InputTracker::InputEvent e, Vec3, Vec3) { centerEvents.push_back(e); };
        side->_onEvent +=
            [this](InputTracker::InputType, InputTracker::InputEvent e, Vec3, Vec3) { sideEvents.push_back(e); };
    }

    /// The screen point that shows world point (x, y) on the panel's plane.
    static Vec2 At(float x, float y)
    {
        const Vec3 p = Camera::Main()->WorldToScreenPoint({x, y, 0});
        return {p.x, p.y};
    }
    static void Push(InputEvent::Kind kind, Vec2 p)
    {
        InputEvent e;
        e.kind = kind;
        e.position = p;
        Input::Push(e);
    }
    static void Move(Vec2 p) { Push(InputEvent::Kind::PointerMove, p); }
    static void Down(Vec2 p) { Push(InputEvent::Kind::PointerDown, p); }
    static void Up(Vec2 p) { Push(InputEvent::Kind::PointerUp, p); }
};

} // namespace zb::test
