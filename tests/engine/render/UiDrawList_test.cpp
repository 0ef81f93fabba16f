/*
 * Checks how quads and triangles gather into draw commands, and in which order whole lists are
 * drawn. A quad joins the last command while texture and clip match it; otherwise a new command
 * starts. Vertices and indices run on in arrays shared by the commands, so a command is just a
 * range of indices. The layer registry is static and outlives a test, so its test takes out again
 * what it put in.
 */
#include "engine/render/UiDrawList.h"

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/render/UiLayerRegistry.h"

namespace zb {
namespace {

class UiDrawListTest : public ::testing::Test {
protected:
    Texture atlas{Image(4, 4)};
    Texture other{Image(4, 4)};
    const Rect uv{0, 0, 1, 1};
    const Color white{1, 1, 1, 1};
};

TEST_F(UiDrawListTest, QuadsMergeWhileTextureAndClipStayTheSame)
{
    UiDrawList list;
    list.AddQuad({0, 0, 10, 10}, uv, white, &atlas);
    list.AddQuad({10, 0, 10, 10}, uv, white, &atlas);
    list.AddQuad({20, 0, 10, 10}, uv, white, &other);
    list.SetClip({0, 0, 50, 50});
    list.AddQuad({30, 0, 10, 10}, uv, white, &other);
    list.AddQuad({40, 0, 10, 10}, uv, white, &other);
    // Five quads make three commands: two on atlas, one on other, then two on other under the new
    // clip. At six indices a quad the counts are 12, 6 and 12, so the second command starts at 12.
    ASSERT_EQ(list.Commands().size(), 3u);
    EXPECT_EQ(list.Commands()[0].texture, &atlas);
    EXPECT_EQ(list.Commands()[0].indexCount, 12u);
    EXPECT_EQ(list.Commands()[1].firstIndex, 12u);
    EXPECT_EQ(list.Commands()[1].indexCount, 6u);
    EXPECT_EQ(list.Commands()[2].clip, (Rect{0, 0, 50, 50}));
    EXPECT_EQ(list.Commands()[2].indexCount, 12u);
    EXPECT_EQ(list.Vertices().size(), 20u);
    // The second quad: bottom-left, bottom-right, top-right, top-left, in two triangles.
    EXPECT_EQ(list.Vertices()[4].position, Vec2(10, 0));
    EXPECT_EQ(list.Vertices()[6].position, Vec2(20, 10));
    EXPECT_EQ(list.Vertices()[6].uv, Vec2(1, 1));
    EXPECT_EQ(std::vector<uint32_t>(list.Indices().begin() + 6, list.Indices().begin() + 12),
              (std::vector<uint32_t>{4, 5, 6, 4, 6, 7}));
}

TEST_F(UiDrawListTest, AppendOffsetsIndicesAndJoinsAtTheSeam)
{
    UiDrawList a, b;
    a.AddQuad({0, 0, 1, 1}, uv, white, &atlas);
    b.AddQuad({0, 0, 1, 1}, uv, white, &atlas);
    const UiVertex triangle[] = {{{0, 0}, {0, 0}, 0xFFFFFFFF}, {{1, 0}, {1, 0}, 0xFFFFFFFF}, {{0, 1}, {0, 1}, 0}};
    const uint32_t indices[] = {0, 1, 2};
    b.AddTriangles(triangle, indices, &other);
    a.Append(b);
    ASSERT_EQ(a.Commands().size(), 2u);
    EXPECT_EQ(a.Commands()[0].indexCount, 12u); // both atlas quads, one call
    EXPECT_EQ(a.Commands()[1].firstIndex, 12u);
    // Appended indices are raised by the vertices already in a, here 4. The triangle followed four
    // quad vertices in b, so its last index goes from 6 to 10.
    EXPECT_EQ(a.Indices()[6], 4u);
    EXPECT_EQ(a.Indices().back(), 10u);
    a.Clear();
    EXPECT_TRUE(a.Commands().empty());
    EXPECT_TRUE(a.Vertices().empty());
    EXPECT_EQ(a.Clip(), Rect{});
}

TEST(UiLayerRegistryTest, LayersDrawBySortOrderThenByArrival)
{
    UiDrawList back, front, middle, late;
    UiLayerRegistry::Register(&front, 10);
    UiLayerRegistry::Register(&back, -5);
    UiLayerRegistry::Register(&middle, 0);
    UiLayerRegistry::Register(&late, 0);
    auto order = [] {
        std::vector<const UiDrawList*> lists;
        for (const auto& layer : UiLayerRegistry::Layers())
            lists.push_back(layer.list);
        return lists;
    };
    EXPECT_EQ(order(), (std::vector<const UiDrawList*>{&back, &middle, &late, &front}));
    // Registering a known list again moves it instead of adding a second entry.
    UiLayerRegistry::Register(&back, 20);
    UiLayerRegistry::Unregister(&middle);
    EXPECT_EQ(order(), (std::vector<const UiDrawList*>{&late, &front, &back}));
    // The registry holds pointers to these locals, so they must leave it before the test returns.
    for (auto* list : {&back, &front, &late})
        UiLayerRegistry::Unregister(list);
    EXPECT_TRUE(UiLayerRegistry::Layers().empty());
}

} // namespace
} // namespace zb
