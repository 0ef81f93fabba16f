/*
 * Assembles a runner from the cached meshes of its level and gives it its animations and effects.
 * The root holds the shadow, the drift smoke and the optional badge, none of which take the
 * level's scale from a parent; Visual carries that scale and the Animator, and Pose below it holds
 * the kart and the body. The Animator states do not set a pose but add weighted offsets, counted
 * from the one Rig::Rest sets. Smoke and tears are built switched off.
 */
#include "scenes/art/NomletModel.h"

#include <cmath>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/views/ReplaceMaterials.h"
#include "scenes/art/LevelBadge.h"
#include "scenes/art/NomletLook.h"
#include "scenes/art/NomletMesh.h"
#include "scenes/art/Palette.h"

namespace zb::art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

const std::shared_ptr<Material>& LitMaterial()
{
    // One material for all models: changing it in place would change each of them, so a restyle
    // has to swap in another material instead.
    static const auto material = Material::Make(ShaderKind::Lit);
    return material;
}

const std::shared_ptr<Material>& ShadowMaterial()
{
    static const auto material = Material::Make(ShaderKind::Transparent);
    return material;
}

Ref<SceneObject> Part(const char* name, Transform* parent, const std::shared_ptr<const Mesh>& mesh,
                      const std::shared_ptr<Material>& material)
{
    auto object = SceneObject::Create(name, parent);
    // The cast only lets the renderer accept the mesh. The same mesh serves other models of the
    // level and must not be edited through it.
    object->AddComponent<MeshRenderer>(std::const_pointer_cast<Mesh>(mesh), material);
    return object;
}

/// The posed objects and their rest pose.
struct Rig {
    Ref<SceneObject> pose, body, eyes;
    Vec3 seat, lidsAt;
    float lidsOpenX, lidsHalfX;

    // Sets the positions and turns from which the states count their offsets: kart level, body on
    // its seat, lids open. Does nothing unless all three objects are there.
    void Rest() const
    {
        if (!pose || !body || !eyes)
            return;
        pose->transform().SetLocalPosition(Vec3(0));
        pose->transform().SetLocalRotation(Quat(1, 0, 0, 0));
        body->transform().SetLocalPosition(seat);
        body->transform().SetLocalRotation(Quat(1, 0, 0, 0));
        body->transform().SetLocalScale(Vec3(1));
        eyes->transform().SetLocalPosition(lidsAt);
        eyes->transform().SetLocalEulerAngles({lidsOpenX, 0, 0});
    }
};

// Adds to the current transform, so that states blended in a cross-fade sum up by weight. The turn
// is in the object's own axes, and stretch is added to the scale: -0.03 turns 1 into 0.97.
void Offset(const Ref<SceneObject>& object, Vec3 move, Vec3 turn, Vec3 stretch = Vec3(0))
{
    if (!object)
        return;
    Transform& t = object->transform();
    t.SetLocalPosition(t.LocalPosition() + move);
    t.SetLocalRotation(t.LocalRotation() * EulerDegrees(turn));
    t.SetLocalScale(t.LocalScale() + stretch);
}

// The lambdas hold their own copy of the rig, so they do not depend on the caller's. Each
// multiplies its offsets by the frame's weight, so that a state fades in and out smoothly.
void AddStates(Animator& animator, const Rig& rig)
{
    animator.SetRestPose([rig] { rig.Rest(); });
    animator.AddState({"idle", 1.6f, true, [rig](const AnimatorFrame& f) {
                           const float w = f.weight, wave = std::sin(2 * kPi * f.normalizedTime);
                           // Runs from 0 to 1 and back. At the start the body is squashed to 0.97
                           // of its height; halfway through it is 0.16 up and back to full height.
                           const float bob = 0.5f - 0.5f * std::cos(2 * kPi * f.normalizedTime);
                           Offset(rig.body, {0, 0.16f * bob * w, 0}, {0, 5 * wave * w, 0},
                                  Vec3(0.03f, -0.03f, 0.03f) * (1 - bob) * w);
                       }});
    animator.AddState({"dance", 1.0f, true, [rig](const AnimatorFrame& f) {
                           const float w = f.weight, t = f.normalizedTime;
                           // One hop a loop: halfway through, the body is 1.8 up and has turned by
                           // 180 degrees. At full weight it ends on a whole turn, so the loop
                           // closes without a jump.
                           const float hop = std::sin(kPi * t);
                           Offset(rig.body, {0, 1.8f * hop * w, 0}, {0, 360 * t * w, 0},
                                  Vec3(-0.06f, 0.1f, -0.06f) * hop * w);
                           // The kart bounces twice in the same time and rolls once to each side,
                           // reaching 7 degrees at a quarter of the loop.
                           Offset(rig.pose, {0, 0.18f * std::abs(std::sin(2 * kPi * t)) * w, 0},
                                  {0, 0, 7 * std::sin(2 * kPi * t) * w});
                       }});
    animator.AddState({"sad", 2.0f, true, [rig](const AnimatorFrame& f) {
                           const float w = f.weight, sway = std::sin(2 * kPi * f.normalizedTime);
                           Offset(rig.body, {0, -0.35f * w, 0}, {-14 * w, 0, 4 * sway * w},
                                  Vec3(0.05f, -0.07f, 0.05f) * w);
                           // Turns the lids from open to half closed: with 120 and 30 the offset
                           // is -90 at full weight, and less during a fade.
                           Offset(rig.eyes, Vec3(0), {(rig.lidsHalfX - rig.lidsOpenX) * w, 0, 0}, Vec3(0.03f) * w);
                       }});
    animator.AddState({"drifting", 1.0f, false, [rig](const AnimatorFrame& f) {
                           // The sine makes the swing start and end at zero, so this one-shot
                           // state joins the idle pose without a jerk; it peaks midway.
                           const float w = f.weight * std::sin(kPi * f.normalizedTime);
                           Offset(rig.pose, Vec3(0), {0, -28 * w, 11 * w});
                           Offset(rig.body, {-0.2f * w, 0, 0}, {0, 0, 9 * w});
                       }});
    // A drift ends back in the idle pose.
    Ref<Animator> self = RefOf(animator);
    // Holds a Ref and tests it, because the event belongs to the animator and may outlive a plain
    // reference to it.
    animator.AddEvent("drifting", 1.0f, [self] {
        if (self)
            self->CrossFade("idle", 0.2f);
    });
}

void AddDriftSmoke(Transform* root)
{
    // Hangs from the root and not from the pose, so the smoke stays level when the kart leans into
    // the drift.
    auto drift = SceneObject::Create("Drift", root);
    for (float x : {-1.95f, 1.95f}) {
        auto side = SceneObject::Create(x < 0 ? "DriftLeft" : "DriftRight", &drift->transform());
        side->transform().SetLocalPosition({x, 0.4f, 2.1f});
        auto smoke = side->AddComponent<ParticleSystem>();
        smoke->duration = 0.6f;
        smoke->loop = false;
        smoke->emissionRate = 40;
        // A run emits about 40 * 0.6 = 24 puffs, well below this limit.
        smoke->maxParticles = 48;
        smoke->lifetime = {0.4f, 0.7f};
        smoke->startSpeed = {0.8f, 2.0f};
        smoke->spreadAngle = 60;
        smoke->gravity = {0, 0, 0};
        smoke->drag = 2;
        smoke->startSize = {0.7f, 1.1f};
        smoke->sizeOverLifeEnd = 2.4f;
        smoke->startColor = palette::kCream.WithAlpha(0.8f);
        smoke->startColor2 = palette::kWhite.WithAlpha(0.7f);
    }
    drift->SetActive(false);
}

constexpr Color kTear{0.45f, 0.78f, 1.0f, 1};

/// The crying look, off until a screen starts it: a wet streak under each eye and drops that spring
/// sideways from the eyes and fall. Its materials are named so that a gray restyle leaves them.
Ref<SceneObject> AddTears(const Ref<SceneObject>& body, const NomletMeshes& meshes)
{
    // As a child of the body, the tears follow it when it sinks and sways.
    auto cry = SceneObject::Create("Cry", &body->transform());
    Mesh streaks;
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const Vec3 eye = meshes.eyes[i];
        // A drop welling at the lower rim of the eye, and the wet trail it leaves down the cheek.
        streaks.Append(MeshBuilder::Sphere(0.2f, kTear, 5, 10), glm::translate(Mat4(1), eye + Vec3(0, -0.5f, -0.38f)));
        const Mat4 streakAt = glm::translate(Mat4(1), eye + Vec3(side * 0.06f, -0.95f, -0.3f)) *
                              glm::mat4_cast(EulerDegrees({-18, 0, side * 6}));
        streaks.Append(MeshBuilder::Ellipsoid({0.15f, 0.5f, 0.12f}, kTear, 5, 10), streakAt);
        auto spring = SceneObject::Create(i == 0 ? "TearsLeft" : "TearsRight", &cry->transform());
        spring->transform().SetLocalPosition(eye + Vec3(side * 0.5f, -0.05f, -0.25f));
        // Leans the spring's +y outwards: -62 degrees about z on the right tips it towards +x, and
        // +62 on the left towards -x.
        spring->transform().SetLocalEulerAngles({-15, 0, -side * 62});
        auto drops = spring->AddComponent<ParticleSystem>();
        drops->material->name = "particle_cry";
        drops->emissionRate = 14;
        // At 14 drops a second living at most 0.7 seconds, about ten are in the air at once.
        drops->maxParticles = 16;
        drops->lifetime = {0.5f, 0.7f};
        drops->startSpeed = {3.0f, 4.0f};
        drops->spreadAngle = 14;
        drops->gravity = {0, -12, 0};
        drops->startSize = {0.55f, 0.75f};
        drops->sizeOverLifeEnd = 0.6f;
        drops->startColor = kTear;
        drops->startColor2 = Color{0.7f, 0.9f, 1.0f, 1};
        drops->colorOverLifeEnd = Color{1, 1, 1, 0.5f};
    }
    // Needs a material of its own: naming the shared lit one would mark the karts and bodies as
    // tears too.
    auto streakMaterial = Material::Make(ShaderKind::Lit);
    streakMaterial->name = "particle_cry_streak";
    Part("TearStreaks", &cry->transform(), std::make_shared<const Mesh>(std::move(streaks)), streakMaterial);
    cry->SetActive(false);
    return cry;
}

void AddLooks(SceneObject& root, const Ref<SceneObject>& body, const NomletMeshes& meshes)
{
    auto fx = root.AddComponent<ReplaceMaterials>();
    // Both are made anew for each model, unlike the shared lit and shadow materials.
    fx->_materials = {Material::Make(ShaderKind::Transparent, palette::kWhite.WithAlpha(0.45f)),
                      Material::Make(ShaderKind::Lit, Color{0.62f, 0.62f, 0.64f, 1})};
    fx->_cryGO = AddTears(body, meshes);
}

} // namespace

Ref<SceneObject> CreateNomletModel(int level, Transform* parent, bool withBadge)
{
    // Look and meshes are fetched before anything is created, so a bad level or table throws
    // without leaving half a model in the scene.
    const NomletLook& look = LookForLevel(level);
    const NomletMeshes& meshes = MeshesForLevel(level);
    auto root = SceneObject::Create("Nomlet " + std::to_string(level), parent);
    const float scale = look.Scale();

    auto shadow = Part("Shadow", &root->transform(), meshes.shadow, ShadowMaterial());
    // Lifted slightly so that it does not flicker against the ground at y = 0.
    shadow->transform().SetLocalPosition({0, 0.04f, 0.1f});
    // The shadow is outside Visual and takes the level's scale here; the extra 1.4 along z makes
    // the round disc an oval, 1.204 long to 0.86 wide at level 1.
    shadow->transform().SetLocalScale(Vec3(scale, 1, scale * 1.4f));

    auto visual = SceneObject::Create("Visual", &root->transform());
    visual->transform().SetLocalScale(Vec3(scale));
    auto pose = SceneObject::Create("Pose", &visual->transform());
    Part("Kart", &pose->transform(), meshes.kart, LitMaterial());
    auto body = Part("Body", &pose->transform(), meshes.body, LitMaterial());
    body->transform().SetLocalPosition(meshes.seat);
    auto eyes = Part("Eyes", &body->transform(), meshes.lids, LitMaterial());

    const Rig rig{pose, body, eyes, meshes.seat, meshes.lidsAt, meshes.lidsOpenX, meshes.lidsHalfX};
    // Opens the lids at once, without waiting for the animator to apply the rest pose.
    rig.Rest();
    AddStates(*visual->AddComponent<Animator>(), rig);
    AddDriftSmoke(&root->transform());
    AddLooks(*root, body, meshes);
    if (withBadge)
        CreateLevelBadge(level, &root->transform(), {3.2f, 3.2f, -6.0f}, 2.6f);
    return root;
}

// The size at the level's scale: a width of 4 becomes 3.44 at level 1. The first call for a level
// builds its meshes.
Vec3 NomletSize(int level)
{
    return MeshesForLevel(level).size * LookForLevel(level).Scale();
}

} // namespace zb::art
