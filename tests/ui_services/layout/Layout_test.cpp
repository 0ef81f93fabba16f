// Image fitting against its parent's rect, and points on a super-ellipse.
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/FrameworkFixture.h"
#include "ui_services/layout/ImageScaler.h"
#include "ui_services/layout/SuperEllipse.h"

namespace zb {
namespace {

class ImageScalerTest : public test::FrameworkTest {
protected:
    /// A 300 x 300 parent on a canvas, with a child of `size` that fits itself by `match`.
    Ref<RectTransform> Fit(Vec2 size, ImageScaler::Match match)
    {
        auto root = SceneObject::Create("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        auto parent = CreateUiObject("Parent", *root);
        parent->SetSizeDelta({300, 300});
        auto child = CreateUiObject("Image", parent->Owner());
        child->SetSizeDelta(size);
        child->Owner().AddComponent<ImageScaler>()->_match = match;
        return child;
    }
    /// Frames with a layout before each, as the event system and the renderer do.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (canvas)
                canvas->Refresh();
            Step();
        }
    }
    Ref<Canvas> canvas;
};

TEST_F(ImageScalerTest, MatchesTheParentsWidthHeightOrCoversIt)
{
    struct Case {
        Vec2 size;
        ImageScaler::Match match;
        float scale;
    };
    const Case cases[] = {
        {{100, 50}, ImageScaler::Match::Fill, 6},         {{100, 50}, ImageScaler::Match::ParentWidth, 3},
        {{100, 50}, ImageScaler::Match::ParentHeight, 6}, {{600, 150}, ImageScaler::Match::Fill, 2},
        {{0, 50}, ImageScaler::Match::Fill, 1}, // no defined scale: left alone
        {{100, 0}, ImageScaler::Match::ParentHeight, 1},
    };
    for (const Case& c : cases) {
        auto image = Fit(c.size, c.match);
        Frames(3);
        EXPECT_FLOAT_EQ(image->transform().LocalScale().x, c.scale) << c.size.x << " x " << c.size.y;
        EXPECT_FLOAT_EQ(image->transform().LocalScale().z, c.scale);
        Destroy(canvas->OwnerRef());
        Step();
    }
}

TEST_F(ImageScalerTest, MeasuresAgainWhenItsRectChanges)
{
    auto image = Fit({100, 50}, ImageScaler::Match::ParentWidth);
    Frames(3);
    EXPECT_FLOAT_EQ(image->transform().LocalScale().x, 3);
    image->SetSizeDelta({150, 50});
    Frames(3);
    EXPECT_FLOAT_EQ(image->transform().LocalScale().x, 2);
}

TEST(SuperEllipse, RunsOnceAroundFromTheRightAndSquaresWithLargerExponents)
{
    const Vec2 start = SuperEllipse::GetPoint(0, 4, 2, 5);
    EXPECT_FLOAT_EQ(start.x, 4);
    EXPECT_FLOAT_EQ(start.y, 0);
    const Vec2 top = SuperEllipse::GetPoint(0.25f, 4, 2, 5);
    EXPECT_NEAR(top.x, 0, 0.05f); // cos of 2π/4 in floats is not quite 0
    EXPECT_FLOAT_EQ(top.y, 2);
    const Vec2 left = SuperEllipse::GetPoint(0.5f, 4, 2, 2);
    EXPECT_FLOAT_EQ(left.x, -4);
    const Vec2 low = SuperEllipse::GetPoint(0.75f, 4, 2, 2);
    EXPECT_FLOAT_EQ(low.y, -2);
    // At 45 degrees an ellipse passes through (a, b)/sqrt 2; a squarer curve lies further out.
    const Vec2 ellipse = SuperEllipse::GetPoint(0.125f, 1, 1, 2);
    const Vec2 squircle = SuperEllipse::GetPoint(0.125f, 1, 1, 8);
    EXPECT_NEAR(ellipse.x, 0.70710678f, 1e-6f);
    EXPECT_NEAR(squircle.x, 0.91700404f, 1e-6f); // (1/sqrt 2)^(1/4)
}

} // namespace
} // namespace zb
