#pragma once
/// SkinnedMeshRenderer: draws a mesh whose vertices each follow one bone. The mesh's `bones` array
/// names each vertex's bone (an index into `bones` here); a bone's matrix is its object's
/// local-to-world matrix times its bind pose, so a bone that moves moves its vertices without any
/// change to the mesh. A bone whose object is gone hides its vertices.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/RenderComponent.h"

namespace zb {

class SceneObject;

class SkinnedMeshRenderer : public RenderComponent {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<SceneObject>> bones;
    /// One a bone: from the mesh's space to the bone's space at rest.
    std::vector<Mat4> bindPoses;
    /// The mesh's bounds in its own space (centre and half size), for whoever culls or sorts.
    Vec3 boundsCenter{0}, boundsExtents{0};

    const Mesh* PrepareMesh(const RenderView&) override;
    const std::vector<Mat4>* BoneMatrices() const override { return &_matrices; }
    /// The matrices of the last frame drawn (or of the last PrepareMesh).
    const std::vector<Mat4>& Matrices() const { return _matrices; }

private:
    std::vector<Mat4> _matrices;
};

} // namespace zb
