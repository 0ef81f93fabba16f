/*
 * Checks which object a pointer press reaches and what buttons, scroll views, toggles and world
 * objects do with it. The tests either ask the event system what lies at a point, or push presses,
 * moves and releases and step the engine to have them handled. A widget that is hit keeps the
 * press from what lies under it, and the object found by the world raycaster gets a click only
 * where no widget was hit. The expected points follow from the anchors and sizes given to Box, so
 * moving a box means working them out again.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace zb {
namespace {

using Pointer = UiFixture;

TEST_F(Pointer, TopWidgetBlocksWhatIsUnderIt)
{
    Box("under", Root(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto over = Box("over", Root(), {0.5f, 0.5f}, {50, 0}, {100, 100});
    auto hidden = Box("hidden", Root(), {0.5f, 0.5f}, {-50, 0}, {100, 100});
    hidden->Owner().SetActive(false);
    auto decoration = Box("decoration", Root(), {0.5f, 0.5f}, {0, 80}, {40, 40});
    decoration->GetComponent<ImageView>()->SetRaycastTarget(false);
    auto front = MakeCanvas("Front", 5);
    Box("popup", front->Owner(), {0, 0}, {0, 0}, {300, 300});

    // The widget under covers x 260 to 460 and over covers 360 to 460, so 359 misses over by one
    // point. hidden would cover 300 and 359 but is inactive, and decoration covers 360, 720 but is
    // no raycast target.
    const struct {
        Vec2 point;
        const char* hit;
    } cases[] = {
        {{410, 640}, "over"},  {{300, 640}, "under"},  {{360, 720}, "under"},
        {{100, 100}, "popup"}, {{10, 1200}, "Canvas"}, {{359, 640}, "under"},
    };
    // The canvas object itself has no graphic, so nothing is hit there: only widgets count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hit);
        const std::string expected = std::string(c.hit) == "Canvas" ? "" : c.hit;
        EXPECT_EQ(NameAt(c.point), expected);
    }
}

TEST_F(Pointer, ClippedPartsOfAScrollViewAreNotHit)
{
    auto back = Box("back", Root(), {0.5f, 0.5f}, {0, 0}, {720, 1280});
    auto view = Box("view", Root(), {0.5f, 0.5f}, {0, 0}, {200, 200});
    view->Owner().AddComponent<ScrollView>()->SetContent(Box("row", view->Owner(), {0.5f, 1}, {0, 0}, {200, 600}));
    // The viewport spans y 540 to 740, while the row hangs from its top edge down to 140. So 700
    // is inside both, and 500 is on the row but below the viewport.
    EXPECT_EQ(NameAt({360, 700}), "row");
    EXPECT_EQ(NameAt({360, 500}), "back") << "the row reaches below the viewport, but is clipped there";
}

// One sequence of pointer events and the number of clicks it should make on the button.
struct ButtonCase {
    const char* name;
    std::vector<std::pair<InputEvent::Kind, Vec2>> events;
    bool interactable;
    int clicks;
};

TEST_F(Pointer, ButtonClicksOnReleaseInsideOnly)
{
    using K = InputEvent::Kind;
    // The button covers 260 to 460 by 590 to 690 and the one under it 210 to 510 by 490 to 790, so
    // out lies beyond both.
    const Vec2 in{360, 640}, in2{370, 650}, out{360, 900};
    const ButtonCase cases[] = {
        {"press and release inside", {{K::PointerDown, in}, {K::PointerUp, in}}, true, 1},
        {"small wobble inside", {{K::PointerDown, in}, {K::PointerMove, in2}, {K::PointerUp, in2}}, true, 1},
        {"release outside", {{K::PointerDown, in}, {K::PointerMove, out}, {K::PointerUp, out}}, true, 0},
        {"out and back",
         {{K::PointerDown, in}, {K::PointerMove, out}, {K::PointerMove, in}, {K::PointerUp, in}},
         true,
         1},
        {"press outside", {{K::PointerDown, out}, {K::PointerMove, in}, {K::PointerUp, in}}, true, 0},
        {"not interactable", {{K::PointerDown, in}, {K::PointerUp, in}}, false, 0},
    };
    auto under = Box("under", Root(), {0.5f, 0.5f}, {0, 0}, {300, 300})->Owner().AddComponent<Button>();
    auto rt = Box("button", Root(), {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto button = rt->Owner().AddComponent<Button>();
    int clicks = 0, underClicks = 0;
    button->onClick.Connect([&] { ++clicks; });
    under->onClick.Connect([&] { ++underClicks; });
    // The cases share the button, so its click count and interactable flag are set anew each time.
    // underClicks is not reset: a stray click would fail the later cases too.
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        button->SetInteractable(c.interactable);
        for (const auto& [kind, position] : c.events) {
            // Each event gets a frame of its own, so a move is handled before the release that
            // follows it.
            Push(kind, position);
            Step();
        }
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(underClicks, 0) << "the button blocks the one under it, interactable or not";
    }
}

TEST_F(Pointer, PressedButtonSinksAndTints)
{
    auto rt = Box("button", Root(), {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto button = rt->Owner().AddComponent<Button>();
    Push(InputEvent::Kind::PointerDown, {360, 640});
    Step();
    // The rects are read next, so the canvas is brought up to date first.
    canvas->Refresh();
    EXPECT_TRUE(button->IsPressed());
    // At rest the button begins at 640 - 50 = 590. Pressed, it stands 6 points lower at 584, and
    // the release brings it back.
    ExpectRect(rt->CanvasRect(), {260, 584, 200, 100});
    EXPECT_EQ(rt->GetComponent<ImageView>()->Tint(), ButtonTints{}.pressed);
    Push(InputEvent::Kind::PointerUp, {360, 640});
    Step();
    canvas->Refresh();
    ExpectRect(rt->CanvasRect(), {260, 590, 200, 100});
}

TEST_F(Pointer, DragThatBeginsOnAButtonScrollsItsScrollView)
{
    auto view = Box("view", Root(), {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto scroll = view->Owner().AddComponent<ScrollView>();
    auto content = Box("content", view->Owner(), {0.5f, 1}, {0, 0}, {400, 1000});
    scroll->SetContent(content);
    // Without inertia the content stays where the drag left it, so the offset can be compared
    // again after the release.
    scroll->SetInertia(false);
    auto rt = Box("button", content->Owner(), {0.5f, 1}, {0, -100}, {300, 100});
    auto button = rt->Owner().AddComponent<Button>();
    int clicks = 0;
    button->onClick.Connect([&] { ++clicks; });
    Step();

    // Moves 100 points up in five frames and holds, so the state can be read before the release.
    // The offset grows by the same 100 points, well within the 1000 - 400 = 600 there are to
    // scroll.
    Drag({360, 790}, {360, 890}, 5, false);
    EXPECT_FALSE(button->IsPressed()) << "the drag took the press over";
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_NEAR(content->AnchoredPosition().y, 100, 0.01f);
    Push(InputEvent::Kind::PointerUp, {360, 890});
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->AnchoredPosition().y, 100, 0.01f);
}

class Clickable : public Component, public PointerClickHandler {
public:
    void OnPointerClick(const PointerEvent& event) override { ++clicks; }
    int clicks = 0;
};

TEST_F(Pointer, WorldObjectsGetWhatNoWidgetTook)
{
    auto cube = SceneObject::Create("cube");
    auto clickable = cube->AddComponent<Clickable>();
    // Answers with the cube for points below 400, so the tap at 50, 50 would count as well if the
    // panel did not take it. The tap at 300, 900 gets an empty Ref and clicks nothing.
    events->SetWorldRaycaster([cube](Vec2 p) { return p.y < 400 ? cube : Ref<SceneObject>(); });
    Box("panel", Root(), {0, 0}, {0, 0}, {100, 100});
    Tap({300, 300});
    Tap({50, 50}); // on the panel
    Tap({300, 900});
    EXPECT_EQ(clickable->clicks, 1);
}

TEST_F(Pointer, ToggleGroupKeepsOneOn)
{
    auto group = Root().AddComponent<ToggleGroup>();
    Ref<Toggle> toggles[2];
    for (int i = 0; i < 2; ++i) {
        // The toggles are centred at x 260 and 460, so the taps at 460 below press the second one.
        auto rt = Box("toggle", Root(), {0.5f, 0.5f}, {float(i) * 200 - 100, 0}, {100, 100});
        toggles[i] = rt->Owner().AddComponent<Toggle>();
        auto mark = Box("mark", rt->Owner(), {0.5f, 0.5f}, {0, 0}, {20, 20});
        // The mark lies over the toggle's centre, where the taps land, and would otherwise be the
        // object hit.
        mark->GetComponent<ImageView>()->SetRaycastTarget(false);
        toggles[i]->SetMark(mark->OwnerRef());
        toggles[i]->SetGroup(group);
    }
    toggles[0]->SetIsOn(true);
    // Counting starts after the first toggle was turned on, so the one change seen is the group
    // turning it off.
    int changes = 0;
    toggles[0]->onValueChanged.Connect([&](bool) { ++changes; });
    Tap({460, 640});
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_EQ(changes, 1);
    Tap({460, 640});
    EXPECT_TRUE(toggles[1]->IsOn()) << "the one that is on stays on";
    EXPECT_EQ(group->ActiveToggle(), toggles[1]);
}

} // namespace
} // namespace zb
