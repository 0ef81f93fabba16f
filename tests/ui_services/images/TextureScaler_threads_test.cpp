/*
 * Checks the scaler's results on grids small enough to work out by hand. A Start call takes the
 * source and the target size, and Finish returns the scaled grid; one scaler can go through
 * several such pairs in turn. Colours are compared within a small tolerance, since the weights are
 * floating point.
 */
#include "ui_services/images/TextureScaler.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

Color Gray(float v, float a = 1)
{
    return {v, v, v, a};
}

void ExpectColors(const ColorGrid& grid, const std::vector<Color>& expected)
{
    // A fatal check, because the loop would otherwise index past the end of a shorter result.
    ASSERT_EQ(grid.pixels.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(grid.pixels[i].r, expected[i].r, 1e-5) << "pixel " << i;
        EXPECT_NEAR(grid.pixels[i].g, expected[i].g, 1e-5) << "pixel " << i;
        EXPECT_NEAR(grid.pixels[i].b, expected[i].b, 1e-5) << "pixel " << i;
        EXPECT_NEAR(grid.pixels[i].a, expected[i].a, 1e-5) << "pixel " << i;
    }
}

TEST(TextureScaler, SplitsRowsOverProcessors)
{
    using Ranges = std::vector<std::pair<int, int>>;
    // 10 / 4 gives 2 rows each, and the last range also takes the 2 left over. With more
    // processors than rows, each row gets its own range and none is empty.
    EXPECT_EQ(TextureScaler::SplitRows(10, 4), (Ranges{{0, 2}, {2, 4}, {4, 6}, {6, 10}}));
    EXPECT_EQ(TextureScaler::SplitRows(10, 1), (Ranges{{0, 10}}));
    EXPECT_EQ(TextureScaler::SplitRows(3, 16), (Ranges{{0, 1}, {1, 2}, {2, 3}}));
}

TEST(TextureScaler, AreaAveragingHalvesIntoBlockMeans)
{
    // Pixel i has the value i / 16, row by row, so each block's mean shows exactly which pixels
    // went into it.
    ColorGrid source{4, 4, {}};
    for (int i = 0; i < 16; ++i)
        source.pixels.push_back(Gray(float(i) / 16));
    TextureScaler scaler;
    scaler.StartHighQualityReduction(source, 2, 2, true);
    // Blocks {0,1,4,5}, {2,3,6,7}, {8,9,12,13}, {10,11,14,15}, each over 16.
    ExpectColors(scaler.Finish(), {Gray(2.5f / 16), Gray(4.5f / 16), Gray(10.5f / 16), Gray(12.5f / 16)});
}

TEST(TextureScaler, AreaAveragingWeighsPartialPixels)
{
    TextureScaler scaler;
    scaler.StartHighQualityReduction({3, 1, {Gray(0), Gray(0.3f), Gray(0.9f)}}, 2, 1, true);
    // [0, 1.5): (0 + 0.5 * 0.3) / 1.5; [1.5, 3): (0.5 * 0.3 + 0.9) / 1.5.
    ExpectColors(scaler.Finish(), {Gray(0.1f), Gray(0.7f)});
}

TEST(TextureScaler, BilinearKeepsTransparentNeighboursFromDarkeningEdges)
{
    // The clear pixel's colour is black. A plain average would darken the edge to a red of 0.5;
    // weighing colours by alpha keeps red at 1 and halves only the alpha.
    const Color red{1, 0, 0, 1}, clear{0, 0, 0, 0};
    TextureScaler scaler;
    scaler.StartHighQualityReduction({2, 1, {red, clear}}, 4, 1, true); // enlarging: bilinear
    ExpectColors(scaler.Finish(), {red, {1, 0, 0, 0.5f}, clear, clear});
    scaler.StartHighQualityReduction({4, 1, {red, red, clear, clear}}, 2, 1, false); // no area averaging
    ExpectColors(scaler.Finish(), {red, clear});
}

TEST(TextureScaler, SimpleScalers)
{
    const ColorGrid twoByTwo{2, 2, {Gray(0), Gray(0.2f), Gray(0.4f), Gray(0.6f)}};
    TextureScaler scaler;
    // Columns 0 to 3 map to source columns 0, 0, 1, 1, and the single row comes from row 0, so 0.4
    // and 0.6 never appear.
    scaler.StartPoint(twoByTwo, 4, 1);
    ExpectColors(scaler.Finish(), {Gray(0), Gray(0), Gray(0.2f), Gray(0.2f)});
    scaler.StartBilinear({3, 1, {Gray(0), Gray(0.4f), Gray(0.8f)}}, 4, 1);
    // ratio (3 - 1) / 4 = 0.5: samples at 0, 0.5, 1, 1.5.
    ExpectColors(scaler.Finish(), {Gray(0), Gray(0.2f), Gray(0.4f), Gray(0.6f)});
    // A source one pixel wide and high has no neighbours: they are clamped, not read past the end.
    scaler.StartBilinear({1, 1, {Gray(0.5f)}}, 2, 3);
    ExpectColors(scaler.Finish(), std::vector<Color>(6, Gray(0.5f)));
}

TEST(TextureScaler, RefusesEmptySizesAndConvertsImages)
{
    TextureScaler scaler;
    // A width of zero is refused by the Start call itself, before any Finish.
    EXPECT_THROW(scaler.StartBilinear({1, 1, {Gray(0)}}, 0, 1), std::invalid_argument);
    Image image(2, 1, Color{1, 0, 0, 1});
    const ColorGrid grid = ColorGrid::FromImage(image);
    EXPECT_EQ(grid.At(1, 0), (Color{1, 0, 0, 1}));
    // Compared with the image's own pixel, so the trip to a grid and back must lose nothing for
    // this colour.
    EXPECT_EQ(grid.ToImage().Pixel(1, 0), image.Pixel(1, 0));
}

} // namespace
} // namespace zb
