#pragma once
/// ReplaceMaterials: restyles a runner model as a ghost, a solid gray one or a crying one. The
/// level number and the cry effect keep their own look. Materials it makes go with it.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace zb {

class RenderComponent;
class SceneObject;

class ReplaceMaterials : public Component {
public:
    std::vector<std::shared_ptr<Material>> _materials; ///< 0: ghost, 1: gray
    Ref<SceneObject> _cryGO;
    std::vector<Ref<RenderComponent>> _renderers;
    std::vector<std::shared_ptr<Material>> _materialsToRelease;

    void ChangeToGhost();
    void MakeSolidGray();
    void ChangeToCry(bool particleOnly);
    void StartCry();

protected:
    void OnDestroy() override;

private:
    void Replace(const std::shared_ptr<Material>& replacement, bool tint);
};

} // namespace zb
