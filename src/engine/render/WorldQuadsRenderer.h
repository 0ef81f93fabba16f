#pragma once
#include "engine/render/RenderComponent.h"

namespace zb {

/// Textured quads in the object's space (3D text from the UI atlas, stickers, signs). Quads lie in
/// the object's xy plane and face -z, like MeshBuilder::Quad.
class WorldQuadsRenderer : public RenderComponent {
public:
    WorldQuadsRenderer();

    void Clear() { _mesh.Clear(); }
    /// A quad over `rect` (object units, y up) showing `uv` (v up) of the material's texture.
    void AddQuad(Rect rect, Rect uv, Color color = {});
    Mesh& GetMesh() { return _mesh; }

    const Mesh* PrepareMesh(const RenderView&) override { return &_mesh; }

private:
    Mesh _mesh;
};

} // namespace zb
