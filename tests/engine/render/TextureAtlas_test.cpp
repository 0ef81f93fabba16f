#include "engine/render/TextureAtlas.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

bool Overlap(const AtlasRegion& a, const AtlasRegion& b)
{
    // With the 1-pixel border of each, regions must stay 2 pixels apart.
    return a.x < b.x + b.w + 2 && b.x < a.x + a.w + 2 && a.y < b.y + b.h + 2 && b.y < a.y + a.h + 2;
}

TEST(TextureAtlasTest, PacksOnASkylineWithBordersUntilFull)
{
    TextureAtlas atlas(64);
    // The white square took the top-left corner: 2 x 2 at (1, 1).
    EXPECT_EQ(atlas.White().x, 1);
    EXPECT_EQ(atlas.GetTexture()->Pixels().Pixel(2, 2), 0xFFFFFFFFu);
    std::vector<AtlasRegion> regions{atlas.White()};
    for (int i = 0; i < 6; ++i) {
        auto region = atlas.Allocate(18, 10);
        ASSERT_TRUE(region) << i;
        regions.push_back(*region);
    }
    for (size_t i = 0; i < regions.size(); ++i)
        for (size_t j = i + 1; j < regions.size(); ++j)
            EXPECT_FALSE(Overlap(regions[i], regions[j])) << i << " " << j;
    // Three 20 x 12 cells fill the top row beside the white square's 4 x 4; the fourth goes below,
    // at the left edge, the next two beside it.
    EXPECT_EQ(regions[3].y, 1);
    EXPECT_EQ(regions[3].x, 45);
    EXPECT_EQ(regions[4].y, 13);
    EXPECT_EQ(regions[4].x, 1);
    EXPECT_EQ(regions[6].x, 41);
    // uv: x / 64, bottom edge 1 - (y + h) / 64.
    EXPECT_FLOAT_EQ(regions[4].uv.x, 1.0f / 64);
    EXPECT_FLOAT_EQ(regions[4].uv.y, 1.0f - 23.0f / 64);
    EXPECT_FLOAT_EQ(regions[4].uv.w, 18.0f / 64);
    EXPECT_EQ(regions[4].texture, atlas.GetTexture().get());
    EXPECT_FALSE(atlas.Allocate(63, 4)); // wider than the atlas with its border
    EXPECT_FALSE(atlas.Allocate(0, 4));
    EXPECT_FALSE(atlas.Allocate(4, 63));
    const auto tall = atlas.Allocate(30, 30);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->y, 25);
    EXPECT_FALSE(atlas.Allocate(40, 30)); // beside it too wide, below it too high
    // A small picture goes beside the tall one, not below it.
    const auto late = atlas.Allocate(14, 14);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->y, 25);
    EXPECT_EQ(late->x, 33);
    EXPECT_FALSE(Overlap(*late, *tall));
}

TEST(TextureAtlasTest, AddCopiesPixelsAndMarksThemForUpload)
{
    TextureAtlas atlas(32);
    Texture& texture = *atlas.GetTexture();
    texture.TakeDirty();
    Image picture(3, 2, Color::Hex(0xF2543D));
    picture.SetPixel(2, 1, Color::Hex(0x3CC49A).Packed());
    const auto region = atlas.Add(picture);
    ASSERT_TRUE(region);
    EXPECT_EQ(texture.Pixels().Pixel(region->x, region->y), Color::Hex(0xF2543D).Packed());
    EXPECT_EQ(texture.Pixels().Pixel(region->x + 2, region->y + 1), Color::Hex(0x3CC49A).Packed());
    EXPECT_EQ(texture.Pixels().Pixel(region->x + 3, region->y), 0u); // the transparent border
    const auto dirty = texture.TakeDirty();
    EXPECT_EQ(dirty.x0, region->x);
    EXPECT_EQ(dirty.y1, region->y + 2);
    EXPECT_TRUE(texture.TakeDirty().Empty());
}

TEST(TextureAtlasTest, HoldsOnlyTheFilledRowsOnTheGpuAndGrowsWithoutMovingAnything)
{
    TextureAtlas atlas(64);
    Texture& texture = *atlas.GetTexture();
    EXPECT_EQ(texture.ResidentRows(), 8); // an eighth to begin with
    const auto first = atlas.Add(Image(4, 3, Color::Hex(0xF2543D)));
    ASSERT_TRUE(first);
    const Rect firstUv = first->uv;
    const auto tall = atlas.Add(Image(10, 20, Color::Hex(0x3CC49A)));
    ASSERT_TRUE(tall);
    // The tall picture's cell, beside the others at the top, ends at row 22; the rows held grow to
    // the next eighth.
    EXPECT_EQ(tall->y, 1);
    EXPECT_EQ(texture.ResidentRows(), 24);
    EXPECT_FLOAT_EQ(texture.ResidentScaleV(), 64.0f / 24);
    // Nothing moved: pixels and UVs (measured against the full height) stay as they were.
    EXPECT_EQ(texture.Pixels().Pixel(first->x, first->y), Color::Hex(0xF2543D).Packed());
    EXPECT_EQ(first->uv.y, firstUv.y);
    EXPECT_FLOAT_EQ(tall->uv.y, 1.0f - float(tall->y + 20) / 64);
    // Sampled from the top of the rows held, the tall picture's bottom edge lies inside them.
    EXPECT_LE((1.0f - tall->uv.y) * texture.ResidentScaleV(), 1.0f);
    EXPECT_TRUE(atlas.Allocate(60, 30)); // below all of them: rows 22 to 54
    EXPECT_EQ(texture.ResidentRows(), 56);
}

} // namespace
} // namespace zb
