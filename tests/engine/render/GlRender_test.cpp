// Draws with real GL and reads the pixels back.
#include "GlRenderTest.h"
#include "engine/core/QualitySettings.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/UiLayerRegistry.h"

namespace zb {
namespace {

TEST_F(GlRenderTest, QuadsLandWhereTheCameraSeesThem)
{
    MakeCamera(Color::Hex(0x4FB4F0));
    AddQuad({0, 0, 0}, Color::Hex(0xF2543D));
    AddQuad({2, 0, 0}, Color::Hex(0x3CC49A));
    AddQuad({0, 4, 0}, Color::Hex(0xFFC533));
    const Image image = Frame();
    ASSERT_EQ(image.Width(), 90);
    ASSERT_EQ(image.Height(), 160);
    EXPECT_EQ(At(image, 45, 80), (Rgb{0xF2, 0x54, 0x3D}));
    // At distance 10 a unit is 90 / 2 / (10 * tan 30 * 0.5625) = 13.86 pixels: x = 2 is at 72,
    // y = 4 is 55 pixels above the centre, so row 80 - 55 = 25 from the top.
    EXPECT_EQ(At(image, 72, 80), (Rgb{0x3C, 0xC4, 0x9A}));
    EXPECT_EQ(At(image, 45, 25), (Rgb{0xFF, 0xC5, 0x33}));
    EXPECT_EQ(At(image, 5, 5), (Rgb{0x4F, 0xB4, 0xF0}));
    EXPECT_EQ(renderer->Stats().drawCalls, 3u);
}

TEST_F(GlRenderTest, BackFacesAreCulledUnlessDoubleSided)
{
    MakeCamera(Color::Hex(0x000000));
    auto go = SceneObject::Create("turned");
    go->transform().SetEulerAngles({0, 180, 0});
    auto material = Material::Make(ShaderKind::Unlit, Color::Hex(0xFFFFFF));
    go->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::Quad({2, 2})), material);
    EXPECT_EQ(At(Frame(), 45, 80), (Rgb{0, 0, 0}));
    material->doubleSided = true;
    EXPECT_EQ(At(Frame(), 45, 80), (Rgb{255, 255, 255}));
}

TEST_F(GlRenderTest, UiShowsARenderTextureDrawnTheSameFrame)
{
    MakeCamera(Color::Hex(0x000000));
    auto offscreen = MakeCamera(Color::Hex(0x3CC49A));
    offscreen->targetTexture = Texture::RenderTarget(32, 32);
    offscreen->depth = 5; // after the screen's camera by depth, yet drawn before it as a render texture
    UiDrawList list;
    list.AddQuad({0, 0, 30, 30}, {0, 0, 1, 1}, Color{1, 1, 1, 1}, offscreen->targetTexture.get());
    list.SetClip({60, 100, 30, 60});
    list.AddQuad({0, 0, 90, 160}, {0, 0, 1, 1}, Color::Hex(0xF2543D), nullptr);
    UiLayerRegistry::Register(&list, 0);
    const Image image = Frame();
    UiLayerRegistry::Unregister(&list);
    // Screen points are 90 x 160 here: the panel sits in the bottom-left corner, the clipped quad
    // fills only the top-right corner.
    EXPECT_EQ(At(image, 10, 150), (Rgb{0x3C, 0xC4, 0x9A}));
    EXPECT_EQ(At(image, 80, 10), (Rgb{0xF2, 0x54, 0x3D}));
    EXPECT_EQ(At(image, 45, 80), (Rgb{0, 0, 0}));
    EXPECT_EQ(renderer->Stats().drawCalls, 2u);
}

TEST_F(GlRenderTest, ARenderTextureThatLetItsDrawingBuffersGoStillShowsAndCanBeDrawnAgain)
{
    MakeCamera(Color::Hex(0x000000));
    auto offscreen = MakeCamera(Color::Hex(0x3CC49A));
    const auto texture = Texture::RenderTarget(32, 32);
    offscreen->targetTexture = texture;
    UiDrawList list;
    list.AddQuad({0, 0, 30, 30}, {0, 0, 1, 1}, Color{1, 1, 1, 1}, texture.get());
    UiLayerRegistry::Register(&list, 0);
    Frame();
    offscreen->SetEnabled(false);
    texture->ReleaseDrawingBuffers();
    EXPECT_EQ(texture->gpuFramebuffer, 0u);
    EXPECT_EQ(At(Frame(), 10, 150), (Rgb{0x3C, 0xC4, 0x9A})); // the picture stays as drawn
    offscreen->backgroundColor = Color::Hex(0xFFC533);
    offscreen->SetEnabled(true);
    const Image image = Frame();
    UiLayerRegistry::Unregister(&list);
    EXPECT_EQ(At(image, 10, 150), (Rgb{0xFF, 0xC5, 0x33}));
}

TEST_F(GlRenderTest, APanelThatHidesTheScreenLeavesOnlyRenderTexturesAndWhatLiesOverItToDraw)
{
    MakeCamera(Color::Hex(0x000000));
    AddQuad({0, 0, 0}, Color::Hex(0xFFFFFF), 4);
    auto offscreen = MakeCamera(Color::Hex(0x3CC49A));
    offscreen->targetTexture = Texture::RenderTarget(32, 32);
    offscreen->cullingMask = 0; // only its background, without the quad
    UiDrawList below, panel, above;
    below.AddQuad({0, 0, 90, 160}, {0, 0, 1, 1}, Color::Hex(0xF2543D), nullptr);
    panel.AddQuad({0, 0, 90, 160}, {0, 0, 1, 1}, Color::Hex(0xFFC533), nullptr);
    panel.AddQuad({0, 0, 30, 30}, {0, 0, 1, 1}, Color{1, 1, 1, 1}, offscreen->targetTexture.get());
    above.AddQuad({60, 130, 30, 30}, {0, 0, 1, 1}, Color::Hex(0x6B4A9E), nullptr);
    UiLayerRegistry::Register(&below, 1);
    UiLayerRegistry::Register(&panel, 2);
    UiLayerRegistry::Register(&above, 3);

    Frame();
    const uint32_t everything = renderer->Stats().drawCalls;
    UiLayerRegistry::AddCover(&panel);
    UiLayerRegistry::AddCover(&panel); // two covers on one canvas
    const Image covered = Frame();
    EXPECT_EQ(At(covered, 45, 80), (Rgb{0xFF, 0xC5, 0x33}));
    EXPECT_EQ(At(covered, 10, 150), (Rgb{0x3C, 0xC4, 0x9A})) << "the render texture is drawn this frame";
    EXPECT_EQ(At(covered, 80, 10), (Rgb{0x6B, 0x4A, 0x9E}));
    EXPECT_EQ(renderer->Stats().drawCalls, everything - 2) << "neither the screen's camera nor the list below";

    UiLayerRegistry::RemoveCover(&panel);
    Frame();
    EXPECT_EQ(renderer->Stats().drawCalls, everything - 2) << "one cover is left";
    UiLayerRegistry::RemoveCover(&panel);
    panel.Clear(); // the panel shows nothing now, and the list below it shows again
    EXPECT_EQ(At(Frame(), 45, 80), (Rgb{0xF2, 0x54, 0x3D}));
    UiLayerRegistry::Unregister(&below);
    UiLayerRegistry::Unregister(&panel);
    UiLayerRegistry::Unregister(&above);
}

TEST_F(GlRenderTest, CulledLayersAreNotDrawn)
{
    auto camera = MakeCamera(Color::Hex(0x000000));
    camera->cullingMask = ~(1u << 3);
    AddQuad({0, 0, 0}, Color::Hex(0xFFFFFF), 4);
    Scene::Active().Roots().back()->SetLayer(3);
    EXPECT_EQ(At(Frame(), 45, 80), (Rgb{0, 0, 0}));
    EXPECT_EQ(renderer->Stats().drawCalls, 0u);
}

TEST_F(GlRenderTest, AnAtlasThatGrowsKeepsShowingWhatItHeld)
{
    MakeCamera(Color::Hex(0x000000));
    // The rows held are a small part of the full height, so a v left unscaled would sample far off.
    TextureAtlas atlas(256);
    const auto red = atlas.Add(Image(6, 4, Color::Hex(0xF2543D)));
    ASSERT_TRUE(red);
    UiDrawList list;
    list.AddQuad({0, 0, 40, 40}, red->uv, Color{1, 1, 1, 1}, red->texture);
    UiLayerRegistry::Register(&list, 0);
    EXPECT_EQ(At(Frame(), 20, 140), (Rgb{0xF2, 0x54, 0x3D}));
    const int rowsBefore = atlas.GetTexture()->ResidentRows();
    // A picture taller than the rows held makes the GPU copy anew with more rows.
    const auto green = atlas.Add(Image(20, 40, Color::Hex(0x3CC49A)));
    ASSERT_TRUE(green);
    EXPECT_GT(atlas.GetTexture()->ResidentRows(), rowsBefore);
    list.AddQuad({50, 0, 40, 40}, green->uv, Color{1, 1, 1, 1}, green->texture);
    const Image image = Frame();
    UiLayerRegistry::Unregister(&list);
    EXPECT_EQ(At(image, 20, 140), (Rgb{0xF2, 0x54, 0x3D}));
    EXPECT_EQ(At(image, 70, 140), (Rgb{0x3C, 0xC4, 0x9A}));
    EXPECT_EQ(At(image, 45, 80), (Rgb{0, 0, 0}));
}

/// A window larger than the frame cap: 900 x 1600 points at one pixel a point.
class CappedFrameTest : public GlRenderTest {
protected:
    CappedFrameTest() : GlRenderTest({900, 1600}) {}
    void TearDown() override { QualitySettings::SetMaxFrameSide(0); }
};

TEST_F(CappedFrameTest, AWindowOverTheCapDrawsAFrameOf1280PixelsInTheWindowsPoints)
{
    QualitySettings::SetMaxFrameSide(1280);
    MakeCamera(Color::Hex(0x4FB4F0));
    UiDrawList list; // the top-right quarter of the window, in its points
    list.AddQuad({450, 800, 450, 800}, {0, 0, 1, 1}, Color::Hex(0xF2543D), nullptr);
    UiLayerRegistry::Register(&list, 0);
    const Image image = Frame();
    UiLayerRegistry::Unregister(&list);
    ASSERT_EQ(image.Width(), 720);
    ASSERT_EQ(image.Height(), 1280);
    // Points stay the window's, so a pointer at a window point lands on what is drawn there.
    EXPECT_EQ(Screen::Size(), Vec2(900, 1600));
    EXPECT_FLOAT_EQ(Screen::PixelScale(), 0.8f);
    EXPECT_EQ(At(image, 370, 10), (Rgb{0xF2, 0x54, 0x3D}));
    EXPECT_EQ(At(image, 710, 630), (Rgb{0xF2, 0x54, 0x3D}));
    EXPECT_EQ(At(image, 350, 650), (Rgb{0x4F, 0xB4, 0xF0}));
    EXPECT_EQ(At(image, 710, 1270), (Rgb{0x4F, 0xB4, 0xF0}));
}

} // namespace
} // namespace zb
