#pragma once
#include "engine/render/RenderComponent.h"

namespace zb {

/// Draws a shared mesh with a material.
class MeshRenderer : public RenderComponent {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : mesh(std::move(mesh))
    {
        this->material = std::move(material);
    }

    std::shared_ptr<Mesh> mesh;

    const Mesh* PrepareMesh(const RenderView&) override { return mesh.get(); }
};

} // namespace zb
