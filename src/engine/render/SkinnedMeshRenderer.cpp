/*
 * Recomputes the bone matrices on each PrepareMesh and returns the shared mesh unchanged.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/scene/SceneObject.h"

namespace zb {

const Mesh* SkinnedMeshRenderer::PrepareMesh(const RenderView&)
{
    if (!sharedMesh || sharedMesh->bones.size() != sharedMesh->VertexCount())
        return nullptr;
    _matrices.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        SceneObject* bone = bones[i].Get();
        const Mat4 bind = i < bindPoses.size() ? bindPoses[i] : Mat4(1);
        // A zero matrix collapses a gone bone's vertices; a bone without bind pose uses identity.
        _matrices[i] = bone ? bone->transform().LocalToWorld() * bind : Mat4(0);
    }
    return sharedMesh.get();
}

} // namespace zb
