#pragma once
/// RenderComponent: something the renderer draws: a mesh with a material, in its object's space or
/// in world space. Enabled ones in active objects register themselves with the render registry, so
/// a frame finds them without searching the scene.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace zb {

/// What a renderer needs to know of the camera that is drawing.
struct RenderView {
    Vec3 position{0};
    Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    Mat4 viewProjection{1};
};

class RenderComponent : public Component {
public:
    std::shared_ptr<Material> material;
    /// Breaks ties within a render queue: lower draws first.
    int sortingOrder = 0;
    /// Sorts before sortingOrder within a render queue: lower layers draw first.
    int sortingLayer = 0;

    /// The mesh to draw from `view`, or null for nothing. Renderers whose geometry depends on the
    /// camera (billboards) rebuild it here.
    virtual const Mesh* PrepareMesh(const RenderView& view) = 0;
    /// True when the mesh's positions are world positions.
    virtual bool WorldSpace() const { return false; }
    /// Skinned renderers: one matrix a bone, from the mesh's space to the world (the mesh's vertex
    /// positions are then taken as they are, without the object's transform); null for others.
    virtual const std::vector<Mat4>* BoneMatrices() const { return nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace zb
