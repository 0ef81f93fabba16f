#include "game/views/ReplaceMaterials.h"

#include "engine/render/RenderComponent.h"
#include "engine/scene/SceneObject.h"

namespace zb {
namespace {

bool KeepsItsLook(const Material& material)
{
    return material.name.starts_with("mat_levelNumber") || material.name.starts_with("particle_cry");
}

} // namespace

void ReplaceMaterials::Replace(const std::shared_ptr<Material>& replacement, bool tint)
{
    if (_renderers.empty())
        _renderers = Owner().GetComponentsInChildren<RenderComponent>(true);
    for (const auto& renderer : _renderers) {
        if (!renderer || !renderer->material || KeepsItsLook(*renderer->material))
            continue;
        auto copy = std::make_shared<Material>(*replacement);
        if (tint) // otherwise the replacement keeps its own texture
            copy->texture = renderer->material->texture;
        _materialsToRelease.push_back(copy);
        renderer->material = copy;
    }
}

void ReplaceMaterials::ChangeToGhost()
{
    if (!_materials.empty() && _materials[0])
        Replace(_materials[0], true);
}

void ReplaceMaterials::MakeSolidGray()
{
    if (_materials.size() >= 2 && _materials[1])
        Replace(_materials[1], false);
}

void ReplaceMaterials::ChangeToCry(bool particleOnly)
{
    StartCry();
    if (!particleOnly)
        MakeSolidGray();
}

void ReplaceMaterials::StartCry()
{
    if (_cryGO)
        _cryGO->SetActive(true);
}

void ReplaceMaterials::OnDestroy()
{
    _materialsToRelease.clear();
}

} // namespace zb
