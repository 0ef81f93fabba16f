// The object templates of the runners, their ghost markers and their skid marks.
#include "engine/physics/Collider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "framework/pools/Template.h"
#include "game/home/Drop.h"
#include "game/home/GhostCtrl.h"
#include "game/home/RunnerConfig.h"
#include "game/runners/RunnerCtrl.h"
#include "game/views/NomletDanceCtrl.h"
#include "scenes/art/LevelBadge.h"
#include "scenes/art/NomletModel.h"
#include "scenes/art/Palette.h"
#include "scenes/home/PlayField.h"

namespace zb {
namespace {

/// Sparks of sunflower and cream trailing behind a runner while a speed boost runs.
Ref<ParticleSystem> AddSpeedTrail(SceneObject& runner)
{
    // The trail is a child object of its own, so it can be switched on and off without touching
    // the runner. It starts inactive, and the particle system is returned for the RunnerCtrl to
    // hold.
    auto trail = SceneObject::Create("SpeedTrail", &runner.transform());
    trail->transform().SetLocalPosition({0, 1.0f, 3.4f});
    trail->transform().SetLocalEulerAngles({90, 0, 0}); // its up axis points backwards
    auto sparks = trail->AddComponent<ParticleSystem>();
    sparks->emissionRate = 36;
    sparks->maxParticles = 40;
    sparks->lifetime = {0.25f, 0.45f};
    sparks->startSpeed = {4, 7};
    sparks->spreadAngle = 18;
    sparks->gravity = Vec3(0);
    sparks->startSize = {0.45f, 0.8f};
    sparks->sizeOverLifeEnd = 0.2f;
    sparks->startColor = palette::kSunflower;
    sparks->startColor2 = palette::kCream;
    trail->SetActive(false);
    return sparks;
}

// Physics and control components go on the instance, while the dance component goes on the model
// below it. The collider is raised by half its height, so its bottom rests at the instance's
// origin: a model 4 high gets its centre at 2 and spans 0 to 4.
void BuildRunner(SceneObject& instance, int level)
{
    auto model = art::CreateNomletModel(level, &instance.transform());
    const Vec3 size = art::NomletSize(level);
    auto collider = instance.AddComponent<BoxCollider>();
    collider->size = size;
    collider->center = {0, size.y * 0.5f, 0};
    auto drop = instance.AddComponent<Drop>();
    // Without a child named "Visual" the drop keeps its _root unset.
    if (Transform* visual = model->transform().Find("Visual"))
        drop->_root = RefOf(visual->Owner());
    model->AddComponent<NomletDanceCtrl>();
    auto runner = instance.AddComponent<RunnerCtrl>();
    runner->_runningParticle = AddSpeedTrail(instance);
}

// Built on the first call and shared by later ones. The marker must have a child, because its
// first one becomes the ghost's _rt.
Ref<SceneObject> GhostTemplate()
{
    static Ref<SceneObject> made;
    if (!made)
        made = MakeTemplate("Ghost", [](SceneObject& instance) {
            auto marker = art::CreateGhostMarker(&instance.transform());
            auto ghost = instance.AddComponent<GhostCtrl>();
            ghost->_rt = RefOf(marker->transform().Child(0).Owner());
        });
    return made;
}

/// Two dark streaks left on the track by a drifting kart.
Ref<SceneObject> SkidTemplate(bool attacker)
{
    // One slot for either colour, filled when first asked for.
    static Ref<SceneObject> made[2];
    Ref<SceneObject>& slot = made[attacker ? 1 : 0];
    if (!slot)
        slot = MakeTemplate(attacker ? "Skid attacker" : "Skid", [attacker](SceneObject& instance) {
            Mesh mesh;
            const Color tone = (attacker ? palette::kPlum : palette::kCocoa).WithAlpha(0.35f);
            // Two strips 0.6 wide and 1.6 to either side of the middle. The lift of 0.03 keeps
            // them out of the plane of the ground, where they would flicker.
            for (float x : {-1.6f, 1.6f})
                mesh.Append(MeshBuilder::Box({0.6f, 0.02f, 3.0f}, tone), glm::translate(Mat4(1), Vec3(x, 0.03f, 0)));
            instance.AddComponent<MeshRenderer>(std::make_shared<Mesh>(std::move(mesh)),
                                                Material::Make(ShaderKind::Transparent));
        });
    return slot;
}

// Needs a level from 1 to kMaxLevel, since level 1 uses slot 0 and there is no slot past the
// highest level. The lambda captures the level by value, so it does not depend on this call's
// stack.
Ref<SceneObject> RunnerTemplate(int level)
{
    static Ref<SceneObject> made[RunnerConfigDB::kMaxLevel];
    Ref<SceneObject>& slot = made[level - 1];
    if (!slot)
        slot = MakeTemplate("Nomlet " + std::to_string(level),
                            [level](SceneObject& instance) { BuildRunner(instance, level); });
    return slot;
}

} // namespace

// Turns the loaded stats into config entries, in the order they are loaded, and attaches the
// shared templates.
std::shared_ptr<RunnerConfig> MakeRunnerConfig()
{
    auto config = std::make_shared<RunnerConfig>();
    for (auto& row : LoadRunnerStats()) {
        // Read before the row is moved into the entry, because the moved-from pointer can no
        // longer be used for it. Rows with a level above kMaxLevel are kept, with a null template.
        const int level = row->level;
        config->_runners.push_back(
            {std::move(row), level <= RunnerConfigDB::kMaxLevel ? RunnerTemplate(level) : nullptr});
    }
    config->_ghostTemplate = GhostTemplate();
    config->_skidTemplate1 = SkidTemplate(true);
    config->_skidTemplate2 = SkidTemplate(false);
    return config;
}

} // namespace zb
