// A small lit scene with every kind of renderer, saved as render_lit_scene.png in the build folder for
// a look by eye, with the checks that can be made on its pixels.
#include <cmath>

#include "GlRenderTest.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace zb {
namespace {

constexpr Color kCream = Color::Hex(0xFFF4DC);
constexpr Color kCocoa = Color::Hex(0x4A2C20);

// Runs the base fixture at 360 x 640, four times its default size along each side, with
// multisampling switched on.
class LitSceneTest : public GlRenderTest {
protected:
    LitSceneTest() : GlRenderTest({360, 640}, true) {}

    Ref<SceneObject> Add(const char* name, Mesh mesh, Vec3 position, std::shared_ptr<Material> material)
    {
        auto go = SceneObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)), std::move(material));
        return go;
    }
    // Only x and z of the position are used. The table's top lies at y = 0 (height 0.4, centred at
    // -0.2), so the disc sits at 0.01 to keep it from fighting the table for the same depth. Alpha
    // falls from 0.6 in the middle to 0 at the rim, which gives a soft edge.
    void AddShadow(Vec3 at, float radius)
    {
        auto material = Material::Make(ShaderKind::Transparent);
        Add("shadow", MeshBuilder::Disc(radius, kCocoa.WithAlpha(0.6f), kCocoa.WithAlpha(0)), {at.x, 0.01f, at.z},
            material);
    }
    static std::shared_ptr<Texture> Checks()
    {
        Image image(8, 8);
        // Squares are 4 pixels wide: (5, 1) gives 1 + 0, odd, so red; (5, 6) gives 1 + 1, even, so
        // cream.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                image.SetPixel(x, y, ((x / 4 + y / 4) % 2 ? Color::Hex(0xF2543D) : kCream).Packed());
        auto texture = std::make_shared<Texture>(std::move(image), TextureFilter::Nearest);
        // The table's UVs are scaled past 1, so the picture has to tile.
        texture->repeat = true;
        return texture;
    }
    /// A round snack with big eyes.
    Mesh Nomlet(Color body)
    {
        Mesh mesh = MeshBuilder::Sphere(0.7f, body, 16, 32);
        for (float side : {-1.0f, 1.0f}) {
            // The face looks towards -z, where the camera stands. An eye's centre is about 0.66
            // from the body's, so the white bulges out of the 0.7 sphere. The pupil reaches 0.13 +
            // 0.08 = 0.21 forward, past the white's 0.17, or it would be hidden inside.
            const Vec3 eye(side * 0.25f, 0.18f, -0.58f);
            mesh.Append(MeshBuilder::Sphere(0.17f, Color{1, 1, 1, 1}), glm::translate(Mat4(1), eye));
            mesh.Append(MeshBuilder::Sphere(0.08f, kCocoa), glm::translate(Mat4(1), eye + Vec3(0, 0, -0.13f)));
        }
        return mesh;
    }
};

TEST_F(LitSceneTest, TwoToneShadingShadowsParticlesAndTrails)
{
    auto camera = MakeCamera(kCream);
    camera->transform().SetPosition({0, 7, -11});
    camera->transform().LookAt({0, 0.5f, 0});
    camera->fieldOfView = 40;
    auto sun = SceneObject::Create("light");
    sun->transform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();

    auto cloth = Material::Make(ShaderKind::Lit, {}, Checks());
    Mesh table = MeshBuilder::Box({8, 0.4f, 8}, Color::Hex(0xC98A52));
    // Has to happen before the mesh is moved into Add.
    for (Vec2& uv : table.uvs)
        uv *= 4.0f;
    Add("table", std::move(table), {0, -0.2f, 0}, cloth);

    auto lit = [](Color c) { return Material::Make(ShaderKind::Lit, c); };
    // Heights rest each solid on the table at y = 0: the berry at its radius 0.7, the hat at the
    // melon's 1.2 plus half its own 0.9, so 1.65. Colours come from the mesh vertices. The berry
    // is kept because the shading checks measure from its position.
    auto berry = Add("berry", Nomlet(Color::Hex(0xF2543D)), {-1.5f, 0.7f, 0}, lit({}));
    Add("bun", MeshBuilder::RoundedBox({1.3f, 1, 1.3f}, 0.3f, Color::Hex(0xFFC533)), {0, 0.5f, 1}, lit({}));
    Add("melon", MeshBuilder::Cylinder(0.6f, 1.2f, Color::Hex(0x3CC49A)), {1.9f, 0.6f, 0}, lit({}));
    Add("ring", MeshBuilder::Torus(0.5f, 0.18f, Color::Hex(0x6B4A9E)), {0.2f, 0.18f, -2}, lit({}));
    Add("hat", MeshBuilder::Cone(0.45f, 0.9f, Color::Hex(0x4FB4F0)), {1.9f, 1.65f, 0}, lit({}));
    // These repeat the x and z of the solids standing on the table, so move both together. The
    // first entry names std::pair so that the list's type can be deduced.
    for (auto [at, r] : {std::pair{Vec3(-1.5f, 0, 0), 1.0f},
                         {Vec3(0, 0, 1), 1.2f},
                         {Vec3(1.9f, 0, 0), 1.0f},
                         {Vec3(0.2f, 0, -2), 0.9f}})
        AddShadow(at, r);

    auto burst = SceneObject::Create("burst");
    burst->transform().SetPosition({0, 1.3f, 1});
    auto particles = burst->AddComponent<ParticleSystem>();
    particles->emissionRate = 0;
    particles->loop = false;
    // With no steady emission, this burst of 60 is the only source for the particle count checked
    // below.
    particles->bursts = {{0, 60}};
    particles->startSpeed = {2, 3.5f};
    particles->spreadAngle = 50;
    particles->gravity = {0, -4, 0};
    particles->lifetime = {1.5f, 2};
    particles->startColor = Color::Hex(0xFFC533);
    particles->startColor2 = Color::Hex(0xFFFFFF);
    particles->startSize = {0.15f, 0.3f};

    auto runner = SceneObject::Create("runner");
    auto trail = runner->AddComponent<TrailRenderer>();
    trail->time = 0.8f;
    trail->startWidth = 0.35f;
    trail->startColor = Color::Hex(0x4FB4F0);
    // The same blue at alpha 0, so the tail fades without shifting hue.
    trail->endColor = Color::Hex(0x4FB4F0, 0);
    auto skids = SceneObject::Create("skids")->AddComponent<SkidMarks>();

    // The runner moves before each step, so the trail sees a new position every frame. Its angle
    // goes from -0.6 to 1.44 along an ellipse, while the skid curves from z = -3 to 2.78, still on
    // the table.
    for (int frame = 0; frame < 18; ++frame) {
        const float a = -0.6f + float(frame) * 0.12f;
        runner->transform().SetPosition({3.0f * std::sin(a), 0.4f, -1.5f + 1.5f * std::cos(a)});
        skids->AddPoint({-3.2f + float(frame) * 0.12f, 0, -3 + 0.02f * float(frame * frame)});
        scene.Step();
    }
    const Image image = Frame();
    ASSERT_FALSE(image.Empty());
    EXPECT_TRUE(image.SavePng("render_lit_scene.png"));
    EXPECT_GT(particles->ParticleCount(), 30);
    EXPECT_GT(trail->PointCount(), 5);

    // Screen points count y from the bottom and image rows from the top: y = 100 is read at row
    // 640 - 1 - 100 = 539.
    auto pixel = [&](Vec3 world) {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return At(image, int(s.x), image.Height() - 1 - int(s.y));
    };
    EXPECT_EQ(At(image, 2, 2), (Rgb{0xFF, 0xF4, 0xDC}));
    // The light comes from the upper left: the berry's left flank is lit and its right one in shade,
    // tinted rather than black.
    const Vec3 centre = berry->transform().Position();
    // Both offsets are about 0.7 long, so they land on the berry's surface, and they stay clear of
    // the eyes. Red is compared because it is the body's strongest channel.
    const Rgb litSide = pixel(centre + Vec3(-0.55f, 0.25f, -0.35f));
    const Rgb shadeSide = pixel(centre + Vec3(0.6f, -0.1f, -0.3f));
    EXPECT_GT(litSide.r, shadeSide.r + 30) << litSide << " " << shadeSide;
    EXPECT_GT(shadeSide.r, 60) << shadeSide;
}

} // namespace
} // namespace zb
