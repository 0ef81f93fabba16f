// Pictures of the art, saved in the build folder to be judged by eye: the sheet of all thirty
// runners and the home table by day and by night. Skipped where no GL context can be made.
#include "engine/anim/Animator.h"
#include "engine/render/GlRenderTest.h"
#include "engine/render/Light.h"
#include "engine/render/WorldQuadsRenderer.h"
#include "engine/text/TextLayout.h"
#include "scenes/art/HomeTable.h"
#include "scenes/art/NomletLook.h"
#include "scenes/art/NomletModel.h"
#include "scenes/art/Palette.h"

namespace zb {
namespace {

/// A label of `text` centred on its object, facing along the object's +z.
void AddLabel(SceneObject& object, const std::string& text, float unitsPerPoint)
{
    auto quads = object.AddComponent<WorldQuadsRenderer>();
    // The glyphs' uv rectangles refer to the UI atlas, so the quads have to be drawn with that
    // texture.
    quads->material->texture = TextureAtlas::Ui().GetTexture();
    TextStyle style;
    style.size = 24;
    style.color = palette::kCocoa;
    style.wrap = false;
    // The box is in points, and taking off half of it puts its centre on the object: a glyph edge
    // at x = 100 lands at 0. At 0.05 units a point the box is 10 by 2 units, as wide as one cell
    // of the runner sheet.
    const Vec2 box(200, 40);
    auto layout = TextLayoutCache::Get().Layout(text, style, box, 2);
    for (const PlacedGlyph& g : layout->glyphs)
        quads->AddQuad({(g.rect.x - box.x / 2) * unitsPerPoint, (g.rect.y - box.y / 2) * unitsPerPoint,
                        g.rect.w * unitsPerPoint, g.rect.h * unitsPerPoint},
                       g.region.uv, g.color);
}

class RunnerSheet : public GlRenderTest {
protected:
    // The sheet's six columns and five rows of 10-unit cells cover 60 by 50 units, the same 6:5
    // shape as this frame. Another grid needs another frame size and camera size.
    RunnerSheet() : GlRenderTest({1200, 1000}, true) {}
};

TEST_F(RunnerSheet, AllThirtyRunners)
{
    auto camera = MakeCamera(Color::Hex(0xFFF4DC));
    // The camera, the cells and the labels share this rotation, so the grid lies flat to the
    // picture while the models stand upright in the world and are seen at an angle.
    const Quat view = EulerDegrees({24, 32, 0});
    camera->projection = Projection::Orthographic;
    camera->orthographicSize = 25;
    camera->transform().SetRotation(view);
    // Backs the camera off along its own line of sight, which keeps the origin, the centre of the
    // grid, in the middle of the picture.
    camera->transform().SetPosition(view * Vec3(0, 0, -100));
    auto sun = SceneObject::Create("Sun");
    sun->transform().SetRotation(LookRotation(glm::normalize(Vec3(0.5f, -0.8f, 0.6f))));
    sun->AddComponent<Light>();
    for (int level = 1; level <= art::kNomletLevels; ++level) {
        // Levels fill the rows from the top left. Level 8 gives column 1 and row 1, so its cell is
        // centred on (-15, 10).
        const int column = (level - 1) % 6, row = (level - 1) / 6;
        const Vec3 cell(-25.0f + 10.0f * float(column), 20.0f - 10.0f * float(row), 0);
        auto model = art::CreateNomletModel(level, nullptr);
        // The first offset is turned with the view and shifts the model down the picture. The
        // second is outside the rotation and lowers it along the world's vertical.
        model->transform().SetPosition(view * (cell + Vec3(0, -0.6f, 0)) - Vec3(0, 1.6f, 0));
        auto label = SceneObject::Create("Label");
        label->transform().SetRotation(view);
        // The -20 brings the label nearer to the camera, in front of the models. With an
        // orthographic projection this changes neither its size nor its place in the picture.
        label->transform().SetPosition(view * (cell + Vec3(0, -4.1f, -20)));
        AddLabel(*label, std::to_string(level) + "  " + art::LevelName(level), 0.05f);
    }
    scene.StepFrames(3);
    const Image image = Frame();
    ASSERT_FALSE(image.Empty());
    EXPECT_TRUE(image.SavePng("art_runner_sheet.png"));
}

class TablePicture : public GlRenderTest {
protected:
    TablePicture() : GlRenderTest({720, 1280}, true) {}

    art::HomeTableArt BuildWithRunners()
    {
        art::HomeTableArt table = art::BuildHomeTable();
        // One level a home, in slot order; 0 leaves the home empty, here slots 4 and 10.
        const int levels[art::kHomeCount] = {1, 3, 5, 8, 0, 12, 14, 2, 18, 22, 0, 27};
        for (int slot = 0; slot < art::kHomeCount; ++slot) {
            if (!levels[slot])
                continue;
            auto model = art::CreateNomletModel(levels[slot], &table.homes[size_t(slot)]->transform());
            model->transform().SetLocalEulerAngles({0, 225, 0});
        }
        // Two out on the track, facing along it.
        Transform& points = table.trackPoints->transform();
        // Each pair is a level and the track point it stands on: level 9 at point 4, level 25 at
        // point 15. The point after it must exist too, as it gives the direction.
        for (auto [level, index] : {std::pair{9, 4}, {25, 15}}) {
            auto model = art::CreateNomletModel(level, &table.mainTrack->transform());
            // These positions are local to trackPoints but are set on children of mainTrack, so
            // the two objects must share one local frame.
            const Vec3 at = points.Child(index).LocalPosition(), next = points.Child(index + 1).LocalPosition();
            model->transform().SetLocalPosition(at);
            // The vector runs from the next point back to this one, so swapping the operands would
            // turn the runners round. The two points must not coincide, or there is no direction
            // to normalise.
            model->transform().SetLocalRotation(LookRotation(glm::normalize(at - next)));
        }
        return table;
    }
};

TEST_F(TablePicture, HomeByDay)
{
    art::HomeTableArt table = BuildWithRunners();
    table.chest->GetComponent<Animator>()->Play("openIdle");
    scene.StepFrames(3);
    const Image image = Frame();
    ASSERT_FALSE(image.Empty());
    EXPECT_TRUE(image.SavePng("art_home_table.png"));
}

TEST_F(TablePicture, BattleByNight)
{
    art::HomeTableArt table = BuildWithRunners();
    art::SetTableNight(table, true);
    // The two runners out on the track are children of mainTrack, so they leave the picture with
    // it. Those in the homes stay.
    table.mainTrack->SetActive(false);
    table.combatTrack->SetActive(true);
    table.menu->SetActive(false);
    scene.StepFrames(3);
    const Image image = Frame();
    ASSERT_FALSE(image.Empty());
    EXPECT_TRUE(image.SavePng("art_battle_table.png"));
}

} // namespace
} // namespace zb
