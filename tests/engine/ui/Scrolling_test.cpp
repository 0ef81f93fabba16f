/*
 * Checks scrolling by drag, wheel and direct position, and a list that reuses its row objects.
 * MakeView builds a 400-point view, y 440 to 840, with content pinned to its top edge. The
 * content's y position is therefore the scroll offset: 0 at the top, and the content height less
 * 400 at the end. Drags move the content frame by frame, and Settle steps on after the release
 * until it rests.
 */
#include "UiFixture.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"

namespace zb {
namespace {

class Scrolling : public UiFixture {
protected:
    void MakeView(float contentHeight)
    {
        view = Box("view", Root(), {0.5f, 0.5f}, {0, 0}, {400, 400});
        scroll = view->Owner().AddComponent<ScrollView>();
        content = CreateUiObject("content", view->Owner());
        // Anchored across the view's top edge with a size delta of 0 in x, the content is as wide
        // as the view.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, contentHeight});
        scroll->SetContent(content);
        Step();
    }
    /// Frames until the content stops, at most `limit`.
    int Settle(int limit)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (scroll->Velocity() == Vec2(0) && !scroll->IsDragging())
                return frame;
        }
        // The content was still moving after the last frame allowed. Frames count from 1, so
        // callers test for a result above 0.
        return -1;
    }

    Ref<RectTransform> view, content;
    Ref<ScrollView> scroll;
};

TEST_F(Scrolling, FlingCoastsThenSettles)
{
    MakeView(4000);
    Drag({360, 500}, {360, 800}, 3, false); // 100 points a frame, upwards
    const float released = content->AnchoredPosition().y;
    EXPECT_NEAR(released, 300, 0.01f);
    // 100 points in a frame of 1/30 second are 3000 points a second, so this bound leaves room for
    // smoothing.
    EXPECT_GT(scroll->Velocity().y, 1000);
    Push(InputEvent::Kind::PointerUp, {360, 800});
    EXPECT_GT(Settle(600), 0);
    const float rest = content->AnchoredPosition().y;
    EXPECT_GT(rest, released + 200) << "inertia carries the content on";
    // The scroll range ends at 4000 - 400 = 3600, so the content came to rest by itself and not at
    // the end.
    EXPECT_LT(rest, 3600);
    Step();
    EXPECT_EQ(content->AnchoredPosition().y, rest);
}

TEST_F(Scrolling, ElasticEndsSpringBackAndClampedEndsHold)
{
    const struct {
        ScrollView::Bounds bounds;
        float whileDragged; // 300 points pulled down past the top
    } cases[] = {{ScrollView::Bounds::Elastic, -116.81f}, {ScrollView::Bounds::Clamped, 0}};
    for (const auto& c : cases) {
        MakeView(1000);
        scroll->SetBounds(c.bounds);
        Drag({360, 800}, {360, 500}, 3, false);
        // Elastic: the pull of 300 over a 400-point view shows (1 - 1 / (300 * 0.55 / 400 + 1)) * 400 = 116.81.
        EXPECT_NEAR(content->AnchoredPosition().y, c.whileDragged, 0.01f);
        Push(InputEvent::Kind::PointerUp, {360, 500});
        EXPECT_GT(Settle(600), 0);
        EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
        // The object is destroyed at the end of a frame, so a Step is needed before the next case
        // builds its view in the same place.
        Destroy(view->OwnerRef());
        Step();
    }
}

TEST_F(Scrolling, WheelAndPositionsStayInBounds)
{
    MakeView(1000);
    // Half of the 1000 - 400 = 600 points there are to scroll.
    scroll->SetVerticalPosition(0.5f);
    EXPECT_NEAR(content->AnchoredPosition().y, 300, 0.01f);
    EXPECT_NEAR(scroll->VerticalPosition(), 0.5f, 1e-4f);
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::Wheel;
    wheel.wheel = {0, -20}; // towards the user: on down the list
    // The wheel event is given no position here, so a move first puts the pointer over the view.
    // The content then stops at the end of its range, 600.
    Push(InputEvent::Kind::PointerMove, {360, 640});
    Input::Push(wheel);
    Step();
    EXPECT_NEAR(content->AnchoredPosition().y, 600, 0.01f);
    EXPECT_NEAR(scroll->VerticalPosition(), 1, 1e-4f);
}

TEST_F(Scrolling, RecyclingListKeepsFewRowsAndBindsTheVisibleIndices)
{
    MakeView(0);
    auto list = view->Owner().AddComponent<RecyclingList>();
    // One function makes a blank row and the other fills it for an index. The fill has to
    // overwrite what the row showed before, because row objects are reused for other indices.
    list->Setup(
        {},
        [](SceneObject& parent) {
            auto row = CreateUiObject("row", parent);
            row->Owner().AddComponent<Text>();
            return row->OwnerRef();
        },
        [](SceneObject& row, int index) { row.GetComponent<Text>()->SetText(std::to_string(index)); });
    list->SetRowHeight(100);
    list->SetMargin(100);
    list->SetCount(10000);
    Step();
    // A row object that exists but is inactive counts as not shown, as does an index without a
    // row.
    auto shown = [&](int index) {
        auto row = list->RowFor(index);
        return row && row->ActiveSelf() ? row->GetComponent<Text>()->GetText() : std::string("none");
    };
    // The view shows 0 to 400 and keeps 100 more: rows 0 to 5.
    EXPECT_EQ(shown(0), "0");
    // Row 5 begins at 500, right where the kept range ends, and still counts.
    EXPECT_EQ(shown(5), "5");
    EXPECT_EQ(shown(6), "none");
    EXPECT_EQ(list->RowObjectCount(), 6);

    list->SetVerticalPosition(0.5f); // offset (1,000,000 - 400) / 2 = 499,800: rows 4997 to 5003;
    // row 5000 begins 200 below the view's top edge, which is at 840
    Step();
    EXPECT_EQ(shown(4996), "none");
    EXPECT_EQ(shown(4997), "4997");
    EXPECT_EQ(shown(5003), "5003");
    EXPECT_LE(list->RowObjectCount(), 7);
    ExpectRect(list->RowFor(5000)->GetComponent<RectTransform>()->CanvasRect(), {160, 540, 400, 100});

    Drag({360, 640}, {360, 690}, 5); // half a row further
    Settle(600);
    EXPECT_LE(list->RowObjectCount(), 8);
    // The first index still kept: the offset less the 100-point margin, divided by the row height.
    const int first = int((content->AnchoredPosition().y - 100) / 100);
    EXPECT_EQ(shown(first), std::to_string(first));

    // Even rows are 50 high and odd ones 150, so row 2 begins at 50 + 150 = 200. Row 1 begins 50
    // below the view's top edge, which puts its bottom at 840 - 50 - 150 = 640.
    list->SetRowHeights([](int i) { return i % 2 ? 150.0f : 50.0f; });
    list->SetCount(3);
    EXPECT_EQ(list->RowTop(2), 200);
    list->Refill(0);
    Step();
    EXPECT_EQ(shown(2), "2");
    ExpectRect(list->RowFor(1)->GetComponent<RectTransform>()->CanvasRect(), {160, 640, 400, 150});
}

} // namespace
} // namespace zb
