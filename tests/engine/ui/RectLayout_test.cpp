/*
 * Checks how rects follow from anchors, pivots, sizes, scales and a layout group, against values
 * worked out by hand. Each test places boxes, calls Refresh on the canvas and then reads the
 * rects, in canvas points and in places also in screen points. Coordinates grow to the right and
 * upwards from the bottom left corner, so a box set below the top edge has a negative y position.
 */
#include "UiFixture.h"
#include "engine/ui/LayoutGroup.h"

namespace zb {
namespace {

using RectLayout = UiFixture;

// One placement on one screen size. position runs from the anchor to the pivot, and sizeDelta is
// added to the span between the anchors, so it may be negative: anchors 0 to 1 across 720 points
// with -100 give a width of 620.
struct PlaceCase {
    Vec2 screen;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect canvasRect, screenRect;
};

TEST_F(RectLayout, AnchorsPivotAndScalingMatchHandWorkedRects)
{
    const PlaceCase cases[] = {
        // 720 x 1280: one canvas point is one screen point.
        {{720, 1280},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {310, 615, 100, 50},
         {310, 615, 100, 50}},
        {{720, 1280}, {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 80}, {20, 1170, 200, 80}, {20, 1170, 200, 80}},
        {{720, 1280}, {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-100, 150}, {50, 100, 620, 150}, {50, 100, 620, 150}},
        // 1080 x 1920 is the same shape: everything grows by 1.5.
        {{1080, 1920}, {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 80}, {20, 1170, 200, 80}, {30, 1755, 300, 120}},
        {{1080, 1920}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-20, -20}, {0, 0, 700, 1260}, {0, 0, 1050, 1890}},
        // 800 x 1280 is wider: the height fits at scale 1 and the canvas is 800 wide.
        {{800, 1280},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {350, 615, 100, 50},
         {350, 615, 100, 50}},
        {{800, 1280}, {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 50}, {680, 20, 100, 50}, {680, 20, 100, 50}},
    };
    // One box serves all the cases, as each of them sets every placement value again.
    auto rt = Box("box", Root(), {0.5f, 0.5f}, {0, 0}, {1, 1});
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " at " << c.anchorMin.x << ","
                                        << c.anchorMin.y);
        Screen::Set(c.screen, 1);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.position);
        rt->SetSizeDelta(c.sizeDelta);
        canvas->Refresh();
        ExpectRect(rt->CanvasRect(), c.canvasRect);
        ExpectRect(rt->ScreenRect(), c.screenRect);
    }
}

TEST_F(RectLayout, ChildFollowsItsParentsRectAndScaleAboutThePivot)
{
    auto parent = Box("parent", Root(), {0, 1}, {20, -30}, {200, 80});
    auto child = Box("child", parent->Owner(), {1, 0}, {0, 0}, {10, 10});
    canvas->Refresh();
    ExpectRect(child->CanvasRect(), {210, 1170, 10, 10});
    // Local points are measured from the pivot, here the child's bottom right corner at 220, 1170.
    EXPECT_EQ(child->ScreenToLocal({215, 1175}), Vec2(-5, 5));

    parent->transform().SetLocalScale({2, 2, 1}); // about the parent's pivot, its top-left corner
    canvas->Refresh();
    // The pivot at 20, 1250 stays put, so the height of 160 reaches down to 1090 and the width of
    // 400 reaches 420. The doubled child ends there too and begins at 400.
    ExpectRect(parent->CanvasRect(), {20, 1090, 400, 160});
    ExpectRect(child->CanvasRect(), {400, 1090, 20, 20});
    EXPECT_TRUE(child->ContainsScreenPoint({410, 1100}));
    EXPECT_FALSE(child->ContainsScreenPoint({395, 1100}));
}

TEST_F(RectLayout, VerticalLayoutStacksChildrenWithPaddingAndSpacing)
{
    auto column = Box("column", Root(), {0, 1}, {0, 0}, {300, 100});
    auto group = column->Owner().AddComponent<VerticalLayout>();
    group->SetPadding({10, 20, 5, 0});
    group->SetSpacing(4);
    // The group sets the children's width but leaves their heights of 40 and 60, from which the
    // fitted column height is added up.
    group->SetControlChildSize(true, false);
    group->SetFitContent(true);
    auto a = Box("a", column->Owner(), {0.5f, 0.5f}, {0, 0}, {50, 40});
    auto b = Box("b", column->Owner(), {0.5f, 0.5f}, {0, 0}, {50, 60});
    canvas->Refresh();
    // Height 5 + 40 + 4 + 60 = 109, from the top of the canvas; children are 300 - 30 = 270 wide.
    ExpectRect(column->CanvasRect(), {0, 1171, 300, 109});
    // From the top at 1280, 5 of padding and 40 of height put a at 1235. Then 4 of spacing and 60
    // of height put b at 1171.
    ExpectRect(a->CanvasRect(), {10, 1235, 270, 40});
    ExpectRect(b->CanvasRect(), {10, 1171, 270, 60});
    const uint64_t rebuilds = canvas->RebuildCount();
    canvas->Refresh();
    EXPECT_EQ(canvas->RebuildCount(), rebuilds) << "a settled layout does not rebuild again";
}

} // namespace
} // namespace zb
