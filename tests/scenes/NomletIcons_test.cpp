// The runner pictures rendered from the models, shown on a canvas as a screen would show them, and
// saved in the build folder to be judged by eye. Skipped where no GL context can be made.
#include "engine/render/GlRenderTest.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/views/NomletUI.h"
#include "scenes/art/NomletIcons.h"
#include "scenes/art/Palette.h"
#include "scenes/theme/Theme.h"

namespace zb {
namespace {

class NomletIcons : public GlRenderTest {
protected:
    NomletIcons() : GlRenderTest({720, 1280}, true) {}
};

TEST_F(NomletIcons, EveryLevelHasItsPicture)
{
    scene.engine().AddSystem(std::make_unique<EventSystem>()); // lays the canvases out
    MakeCamera(palette::kCream);
    SceneObject::Create("Sun")->AddComponent<Light>();
    const art::NomletIconSheet sheet = art::BuildNomletIcons();
    ASSERT_TRUE(sheet.texture);
    EXPECT_EQ(art::BuildNomletIcons().texture, sheet.texture); // one studio a scene
    auto canvas = theme::CanvasRoot("Icons", 0);
    std::vector<Ref<NomletUI2D>> pictures;
    for (int level = 1; level <= 30; ++level) {
        auto cell = CreateUiObject("Cell", canvas->Owner());
        cell->Place({0, 1}, {30 + float((level - 1) % 5) * 134, -80 - float((level - 1) / 5) * 200}, {128, 128});
        pictures.push_back(art::CreateNomletPictures(cell->Owner(), sheet));
    }
    scene.Step();
    for (int level = 1; level <= 30; ++level)
        pictures[size_t(level - 1)]->SpawnNomlet(level);
    pictures[0]->SpawnNomlet(31); // beyond the pictures: nothing shows
    EXPECT_EQ(pictures[0]->_level, -1);
    pictures[0]->SpawnNomlet(1);
    const Image image = Frame();
    ASSERT_FALSE(image.Empty());
    EXPECT_TRUE(image.SavePng("art_runner_icons.png"));
    // A picture is drawn: the middle of the first cell is not the background.
    EXPECT_NE(At(image, 30 + 64, 80 + 64), (Rgb{255, 244, 220}));
}

// The studio costs nothing until a screen shows a picture: no models, no target drawn. The frame
// that shows one draws them all, and the models and the target's drawing buffers go after it.
TEST_F(NomletIcons, DrawnOnlyOnceAPictureShowsThenTakenDown)
{
    scene.engine().AddSystem(std::make_unique<EventSystem>());
    MakeCamera(palette::kCream);
    SceneObject::Create("Sun")->AddComponent<Light>();
    const art::NomletIconSheet sheet = art::BuildNomletIcons();
    auto canvas = theme::CanvasRoot("Icons", 0);
    auto cell = CreateUiObject("Cell", canvas->Owner());
    cell->Place({0, 1}, {30, -80}, {128, 128});
    auto pictures = art::CreateNomletPictures(cell->Owner(), sheet);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(sheet.texture->gpuHandle, 0u) << "nothing shows a picture, so nothing is drawn";
    const size_t objects = Scene::Active().ObjectCount();

    pictures->SpawnNomlet(3);
    const Image image = Frame();
    ASSERT_FALSE(image.Empty());
    EXPECT_NE(At(image, 30 + 64, 80 + 64), (Rgb{255, 244, 220})) << "the picture shows in its first frame";
    Frame();
    Frame();
    EXPECT_EQ(Scene::Active().ObjectCount(), objects) << "the models are gone";
    EXPECT_NE(sheet.texture->gpuHandle, 0u);
    EXPECT_EQ(sheet.texture->gpuFramebuffer, 0u);
    EXPECT_EQ(sheet.texture->gpuDepth, 0u);
    EXPECT_EQ(At(Frame(), 30 + 64, 80 + 64), At(image, 30 + 64, 80 + 64)) << "the picture stays as drawn";
}

} // namespace
} // namespace zb
