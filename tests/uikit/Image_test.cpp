/*
 * Checks that ZenthoImage fits its sprite to the rect, forwards fill properties to the shared
 * material and rebuilds that material without losing values, and that SpriteFillAnimatorHelper
 * writes to a material only on a real change. The image draws through a child object that
 * UpdateSprite() creates, so that call comes before any setter that needs the renderer. Fill
 * values live in the material, not in the image, so the tests read them from both sides.
 */
#include "UikitFixture.h"
#include "engine/render/ShaderProperties.h"
#include "uikit/elements/SpriteFillAnimatorHelper.h"
#include "uikit/elements/ZenthoImage.h"

namespace zb::test {
namespace {

class ImageTest : public FrameworkTest {
protected:
    /// A 100 x 100 pixel sprite at 100 pixels per unit.
    static Sprite Square()
    {
        Sprite s;
        s.region.w = s.region.h = 100;
        s.region.uv = {0, 0, 1, 1};
        s.pixelsPerPoint = 100;
        return s;
    }
    Ref<ZenthoImage> MakeImage(Vec2 size, Vec2 pivot = Vec2(0.5f))
    {
        auto image = MakeRectObject("image", size, nullptr, pivot)->AddComponent<ZenthoImage>();
        image->UpdateSprite(); // sets the child up
        image->Sprite(Square());
        return image;
    }
    static Vec3 ChildScale(ZenthoImage& image) { return image._targetTransform->transform().LocalScale(); }
    static Vec3 ChildPosition(ZenthoImage& image) { return image._targetTransform->transform().LocalPosition(); }
};

TEST_F(ImageTest, FitsTheSpriteToTheRectInEachDrawMode)
{
    auto image = MakeImage({4, 2});
    image->UpdateSprite();
    EXPECT_EQ(ChildScale(*image), Vec3(4, 2, 1));
    EXPECT_EQ(ChildPosition(*image), Vec3(0, 0, 0));
    image->_preserveAspect = true;
    image->UpdateSprite();
    EXPECT_EQ(ChildScale(*image), Vec3(2, 2, 1));

    auto hugging = MakeImage({4, 2}, {0, 0.5f});
    hugging->_preserveAspect = true;
    hugging->UpdateSprite();
    // The pivot at the left edge makes the rect run from 0 to 4. The sprite keeps its aspect at 2
    // x 2, so its middle lies at 1; centred it would be at 2.
    EXPECT_EQ(ChildPosition(*hugging), Vec3(1, 0, 0)); // against the left edge

    image->DrawMode(SpriteDrawMode::Sliced);
    image->UpdateSprite();
    // Scale times renderer size gives back the rect: 50 * 0.08 = 4 and 50 * 0.04 = 2.
    // _preserveAspect is still on here, yet sliced and tiled images fill the whole rect.
    EXPECT_EQ(ChildScale(*image), Vec3(50, 50, 1));
    EXPECT_NEAR(image->_spriteRenderer->Size().x, 0.08f, 1e-6f);
    EXPECT_NEAR(image->_spriteRenderer->Size().y, 0.04f, 1e-6f);
    image->DrawMode(SpriteDrawMode::Tiled);
    image->UpdateSprite();
    EXPECT_EQ(ChildScale(*image), Vec3(100, 100, 1));
    EXPECT_NEAR(image->_spriteRenderer->Size().x, 0.04f, 1e-6f);
    EXPECT_NEAR(image->_spriteRenderer->Size().y, 0.02f, 1e-6f);
}

TEST_F(ImageTest, FillPropertiesWorkOnTheSharedMaterialAndOnlyWhereTheShaderHasThem)
{
    auto image = MakeImage({1, 1});
    // The plain sprite material has no fill properties.
    image->_fillAmount(0.5f);
    EXPECT_EQ(image->_fillAmount(), 0);
    auto fill = Material::Make(ShaderKind::Fill);
    image->SharedMaterial(fill);
    image->_fillAmount(0.25f);
    EXPECT_EQ(fill->GetFloat("_FillAmount", -1), 0.25f);
    image->_center({0.3f, 0.4f});
    image->_radius({0.5f, 0.6f});
    // Center and radius share one vector, x and y for the center, z and w for the radius. Setting
    // the center again must leave the radius as it was.
    image->_center({0.1f, 0.2f});
    EXPECT_EQ(fill->GetVector("_CenterAndRadius", Vec4(-1)), Vec4(0.1f, 0.2f, 0.5f, 0.6f));
    fill->EnableKeyword("_REVERSE_ON");
    image->_reverse(false);
    EXPECT_FALSE(image->_reverse());
    EXPECT_FALSE(fill->IsKeywordEnabled("_REVERSE_ON"));
}

TEST_F(ImageTest, BuildingTheFillMaterialAgainKeepsItsValues)
{
    auto image = MakeImage({1, 1});
    image->_fillMat = Material::Make(ShaderKind::Fill);
    image->_fillMode = ZenthoImage::FillMode::Radial;
    // The fill material has to be in place before the setters run, since the plain sprite material
    // drops fill values.
    image->SetDefaultFillMat();
    image->_fillAmount(0.3f);
    image->_fadeSize(0.1f);
    image->_center({0.25f, 0.75f});
    image->_reverse(true);
    auto first = image->SharedMaterial();
    image->SetDefaultFillMat();
    auto second = image->SharedMaterial();
    ASSERT_NE(first, second);
    EXPECT_TRUE(second->IsKeywordEnabled("_FILLMODE_RADIAL"));
    EXPECT_FALSE(second->IsKeywordEnabled("_FILLMODE_HORIZONTAL"));
    EXPECT_FLOAT_EQ(image->_fillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(image->_fadeSize(), 0.1f);
    EXPECT_EQ(image->_center(), Vec2(0.25f, 0.75f));
    EXPECT_TRUE(image->_reverse());
    EXPECT_FALSE(image->_fillMat->IsKeywordEnabled("_FILLMODE_RADIAL")); // the template stays clean
}

TEST_F(ImageTest, WithoutARendererPropertiesLogAndGiveNeutralValues)
{
    auto image = MakeRectObject("image", {1, 1})->AddComponent<ZenthoImage>();
    EXPECT_EQ(image->Color(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(image->_fillAmount(), 0);
    EXPECT_TRUE(log.Contains("Missing sprite renderer"));
}

TEST_F(ImageTest, FillAnimatorWritesOnlyRealChanges)
{
    auto material = Material::Make(ShaderKind::Fill);
    material->SetFloat("_FillAmount", 0.5f);
    auto helper = SceneObject::Create("animated")->AddComponent<SpriteFillAnimatorHelper>();
    helper->_mat = material;
    Step();
    EXPECT_FLOAT_EQ(helper->_fillAmount, 0.5f);
    material->SetFloat("_FillAmount", 0.9f); // a write from elsewhere shows whether the helper writes
    // The helper compares with the 0.5 it last knew, not with the material's 0.9. A difference of
    // 0.00005 is too small to write, while the 0.001 further down is enough.
    helper->_fillAmount = 0.50005f;
    Step();
    EXPECT_FLOAT_EQ(material->GetFloat("_FillAmount", 0), 0.9f);
    helper->_fillAmount = 0.501f;
    Step();
    EXPECT_FLOAT_EQ(material->GetFloat("_FillAmount", 0), 0.501f);
}

} // namespace
} // namespace zb::test
