#pragma once
/// LineRenderer: a flat band through its points in world space, turned toward the camera that draws
/// it, its width going from `startWidth` to `endWidth` along the line.
#include <vector>

#include "engine/render/RenderComponent.h"

namespace zb {

class LineRenderer : public RenderComponent {
public:
    /// A transparent, double-sided material.
    LineRenderer();

    std::vector<Vec3> positions;
    float startWidth = 0.02f, endWidth = 0.02f;
    Color color{1, 1, 1, 1};

    void SetPosition(size_t index, Vec3 position);
    const Mesh* PrepareMesh(const RenderView& view) override;
    bool WorldSpace() const override { return true; }

private:
    Mesh _mesh;
};

} // namespace zb
