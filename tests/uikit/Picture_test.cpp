// A test scene of the kit drawn with real GL: wrapped rich text, the three draw modes, the three
// fill methods, a tinted button, a graph and a batch. The picture is saved for a look; a few pixels
// hold the shaders to what the kit asks of them.
#include <filesystem>

#include "../engine/render/GlRenderTest.h"
#include "engine/ui/SpriteFactory.h"
#include "framework/modules/Modules.h"
#include "uikit/batch/BatchComponent.h"
#include "uikit/batch/BatchRenderer.h"
#include "uikit/canvas/WorldRect.h"
#include "uikit/canvas/ZenthoCanvas.h"
#include "uikit/elements/ZenthoButton.h"
#include "uikit/elements/ZenthoGraph.h"
#include "uikit/elements/ZenthoImage.h"
#include "uikit/elements/ZenthoText.h"
#include "uikit/input/ZenthoUIInput.h"

namespace zb {
namespace {

constexpr Color kBack = Color::Hex(0x4A2C20);

class KitPicture : public GlRenderTest {
protected:
    KitPicture() : GlRenderTest({400, 400}) {}
    void SetUp() override
    {
        GlRenderTest::SetUp();
        if (IsSkipped())
            return;
        framework::WakeModules();
        framework::StartModules();
        auto camera = MakeCamera(kBack);
        camera->projection = Projection::Orthographic;
        camera->orthographicSize = 5; // 40 pixels a unit
        root = SceneObject::Create("canvas");
        root->AddComponent<WorldRect>()->SetSize({10, 10});
        root->AddComponent<ZenthoCanvas>();
    }
    void TearDown() override
    {
        GlRenderTest::TearDown();
        framework::ResetModules();
    }
    /// An element's object at (x, y) with a w x h rect.
    Ref<SceneObject> Place(const char* name, float x, float y, float w, float h)
    {
        auto o = SceneObject::Create(name, &root->transform());
        o->transform().SetLocalPosition({x, y, 0});
        o->AddComponent<WorldRect>()->SetSize({w, h});
        return o;
    }
    Ref<ZenthoImage> Image(const char* name, float x, float y, float w, float h, Sprite sprite, Color color)
    {
        auto image = Place(name, x, y, w, h)->AddComponent<ZenthoImage>();
        image->UpdateSprite();
        image->Sprite(sprite);
        image->Color(color);
        image->UpdateSprite();
        return image;
    }
    static Rgb Px(const zb::Image& image, float x, float y) // world units, y up
    {
        return zb::At(image, int(200 + x * 40), int(200 - y * 40));
    }
    static Rgb Of(Color c) { return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)}; }

    Ref<SceneObject> root;
};

void ExpectNear(Rgb actual, Rgb expected, int tolerance = 6)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << actual << " vs " << expected;
}

TEST_F(KitPicture, ShowsEveryElementAsTheKitAsks)
{
    const Color cream = Color::Hex(0xFFF4DC), tomato = Color::Hex(0xF2543D), mint = Color::Hex(0x3CC49A),
                sky = Color::Hex(0x4FB4F0), sun = Color::Hex(0xFFC533);
    SpriteFactory& sprites = SpriteFactory::Ui();
    const Sprite rounded = sprites.RoundedRect(24, 2);
    // Tiles repeat at a hundred rect units a sprite unit: dots half a unit apart.
    Sprite dots = sprites.Circle(8, 2);
    dots.pixelsPerPoint = float(dots.region.w) / 0.005f;

    auto text = Place("text", -1.5f, 3.6f, 6.5f, 2)->AddComponent<ZenthoText>();
    text->CharacterSize(0.11f);
    text->WrapText(true);
    text->RichText(true);
    text->Color(cream);
    text->Text("Wrapped <b>bold</b> text and <color=#FFC533>sunny</color> words over the lines");

    Image("simple", -3.5f, 1.2f, 1.5f, 1.5f, rounded, tomato);
    auto sliced = Image("sliced", -0.5f, 1.2f, 3.5f, 1.2f, rounded, mint);
    sliced->DrawMode(SpriteDrawMode::Sliced);
    sliced->_sliceScale = 80; // 48-pixel corners of 0.6 units
    sliced->UpdateSprite();
    auto tiled = Image("tiled", 3, 1.2f, 2.5f, 1.5f, dots, sky);
    tiled->DrawMode(SpriteDrawMode::Tiled);
    tiled->UpdateSprite();

    const Sprite square = sprites.RoundedRect(1, 2);
    auto fills = std::vector<Ref<ZenthoImage>>{Image("horizontal", -3, -1, 2, 2, square, sun),
                                               Image("vertical", 0, -1, 2, 2, square, sun),
                                               Image("radial", 3, -1, 2, 2, square, sun)};
    const ZenthoImage::FillMode modes[3] = {ZenthoImage::FillMode::Horizontal, ZenthoImage::FillMode::Vertical,
                                            ZenthoImage::FillMode::Radial};
    for (int i = 0; i < 3; ++i) {
        fills[size_t(i)]->_fillMat = Material::Make(ShaderKind::Fill);
        fills[size_t(i)]->_fillMode = modes[i];
        fills[size_t(i)]->SetDefaultFillMat();
        fills[size_t(i)]->_fillAmount(i == 2 ? 0.25f : 0.5f);
    }
    fills[1]->_reverse(true); // vertical, from the top
    fills[2]->_center({0.5f, 0.5f});

    auto buttonObject = Place("button", -3, -3.5f, 2.5f, 1.2f);
    buttonObject->AddComponent<ZenthoUIInputReceiver>();
    auto button = buttonObject->AddComponent<ZenthoButton>();
    auto face = Image("face", 0, 0, 2.5f, 1.2f, rounded, mint);
    face->transform().SetParent(&buttonObject->transform(), false);
    face->DrawMode(SpriteDrawMode::Sliced);
    face->_sliceScale = 80;
    face->UpdateSprite();
    button->_transition._transition = ZenthoUIEffect::Transition::ColorTint;
    button->_transition._colorTint->_targetGraphic = face;
    button->_transition._colorTint->_fadeDuration = 0;
    button->_transition._colorTint->_normalColor = mint;
    button->_transition._colorTint->_pressedColor = mint * Color{0.5f, 0.5f, 0.5f, 1};

    auto graph = Place("graph", 0.5f, -3.5f, 3, 1.2f)->AddComponent<ZenthoGraph>();
    graph->_channels = {{"a", true, tomato}, {"b", true, sky}};
    graph->_backgroundColor = cream;
    graph->_max = 100;
    graph->_guidLine0 = graph->_guidLine1 = -1; // off the window

    auto batchObject = Place("batch", 3.8f, -3.5f, 1, 1);
    batchObject->AddComponent<SkinnedMeshRenderer>();
    auto batch = batchObject->AddComponent<BatchRenderer>();
    batch->_vertexColorSupport = true;
    for (int i = 0; i < 4; ++i) {
        auto part = SceneObject::Create("part", &batchObject->transform());
        part->transform().SetLocalPosition({float(i % 2) * 0.6f - 0.3f, float(i / 2) * 0.6f - 0.3f, 0});
        part->transform().SetLocalScale(Vec3(0.5f));
        part->AddComponent<BatchQuad>()->_colors.assign(4, i % 2 ? sky : sun);
    }

    scene.Step(); // everything starts
    for (int i = 0; i < 256; ++i)
        graph->AppendData(i < 128 ? 30 : 60, 20, 0, 0);
    buttonObject->GetComponent<ZenthoUIInputReceiver>()->OnEvent(InputTracker::InputType::Mouse,
                                                                 InputTracker::InputEvent::Pressed, {}, {});
    const zb::Image image = Frame();
    ASSERT_EQ(image.Width(), 400);
    const std::string picture = ::testing::TempDir() + "zb_uikit_picture.png";
    image.SavePng(picture);
    std::printf("picture: %s\n", picture.c_str());

    ExpectNear(Px(image, -3.5f, 1.2f), Of(tomato));
    ExpectNear(Px(image, -0.5f, 1.2f), Of(mint));
    ExpectNear(Px(image, -4.9f, -4.9f), Of(kBack));
    // Tiles from the bottom-left corner of the rect (1.75, 0.45), half a unit each.
    ExpectNear(Px(image, 2.0f, 0.7f), Of(sky));
    ExpectNear(Px(image, 2.24f, 0.94f), Of(kBack));
    // Horizontal fill to a half: the left shows, the right does not.
    ExpectNear(Px(image, -3.5f, -1), Of(sun));
    ExpectNear(Px(image, -2.5f, -1), Of(kBack));
    // Vertical fill reversed: the top half shows.
    ExpectNear(Px(image, 0, -0.5f), Of(sun));
    ExpectNear(Px(image, 0, -1.5f), Of(kBack));
    // Radial fill of a quarter, clockwise from twelve: the upper right quarter only.
    ExpectNear(Px(image, 3.5f, -0.5f), Of(sun));
    ExpectNear(Px(image, 2.5f, -0.5f), Of(kBack));
    ExpectNear(Px(image, 3.5f, -1.5f), Of(kBack));
    // The pressed button shows its tint.
    ExpectNear(Px(image, -3, -3.5f), Of(mint * Color{0.5f, 0.5f, 0.5f, 1}));
    // The graph: the newest half stacks 60 + 20 on a window of 100, the oldest half 30 + 20.
    ExpectNear(Px(image, 1.5f, -4.0f), Of(tomato)); // 0.08 of the window, newest
    ExpectNear(Px(image, 1.5f, -3.3f), Of(sky));    // about 0.67 of it
    ExpectNear(Px(image, 1.5f, -2.95f), Of(cream)); // above the stack
    ExpectNear(Px(image, -0.5f, -3.3f), Of(cream)); // the older half is lower
    // The batch: four parts in their places, in one draw.
    ExpectNear(Px(image, 3.5f, -3.8f), Of(sun));
    ExpectNear(Px(image, 4.1f, -3.8f), Of(sky));
}

} // namespace
} // namespace zb
