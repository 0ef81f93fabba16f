#pragma once
/// The parts of a BatchRenderer: a unit quad, a sprite's geometry or a mesh's. Each registers with
/// the nearest renderer on its object or above it while it is enabled (a sprite or mesh part only
/// when it has a sprite or mesh) and moves to another renderer when its parent changes.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

namespace zb {

class BatchRenderer;
class Transform;

class BatchComponent : public Component {
public:
    /// The part's vertices in the space of `renderTran`.
    virtual std::vector<Vec3> GetVertices(const Transform& renderTran) = 0;
    virtual std::vector<int> Indices() = 0;
    virtual std::vector<Vec3> Normals() = 0;
    virtual std::vector<Vec2> UVs() = 0;
    virtual std::vector<Color> Colors() = 0;
    /// The z of the part's position in the renderer's space.
    float GetSortOrder(const Transform& rendererTran) const;
    bool IsActive() const { return IsActiveAndEnabled(); }
    virtual bool UpdateVertex(std::vector<Vec3>& vertices, int startIdx, int endIdx);
    virtual bool UpdateColor(std::vector<Color>& colors, int startIdx, int endIdx) = 0;
    /// Whether the part has geometry to register (a sprite or a mesh).
    virtual bool HasGeometry() const { return true; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    virtual Ref<BatchRenderer>& RendererField() = 0;
    std::vector<Vec3> ToRendererSpace(const std::vector<Vec3>& local, const Transform& renderTran) const;
};

class BatchQuad : public BatchComponent {
public:
    std::vector<Vec3> _vertices{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    std::vector<int> _indices{0, 1, 2, 1, 3, 2};
    std::vector<Vec3> _normals = std::vector<Vec3>(4, Vec3(0, 0, -1));
    std::vector<Vec2> _uvs{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    std::vector<Color> _colors = std::vector<Color>(4, Color{1, 1, 1, 1});
    Ref<BatchRenderer> _renderer;

    std::vector<Vec3> GetVertices(const Transform& renderTran) override;
    std::vector<int> Indices() override { return _indices; }
    std::vector<Vec3> Normals() override { return _normals; }
    std::vector<Vec2> UVs() override { return _uvs; }
    std::vector<Color> Colors() override { return _colors; }
    bool UpdateColor(std::vector<Color>& colors, int startIdx, int endIdx) override;

protected:
    Ref<BatchRenderer>& RendererField() override { return _renderer; }
};

class BatchSprite : public BatchComponent {
public:
    std::optional<Sprite> _registerdSprite;
    std::optional<Sprite> _sprite;
    Ref<BatchRenderer> _batchRenderer;
    Color _preColor{1, 1, 1, 1};
    Color _tintColor{1, 1, 1, 1};

    std::vector<Vec3> GetVertices(const Transform& renderTran) override;
    std::vector<int> Indices() override;
    std::vector<Vec3> Normals() override { return std::vector<Vec3>(4, Vec3(0, 0, -1)); }
    std::vector<Vec2> UVs() override;
    std::vector<Color> Colors() override { return std::vector<Color>(4, _tintColor); }
    bool UpdateColor(std::vector<Color>& colors, int startIdx, int endIdx) override;
    bool HasGeometry() const override { return _sprite.has_value(); }

protected:
    Ref<BatchRenderer>& RendererField() override { return _batchRenderer; }
};

class BatchMesh : public BatchComponent {
public:
    std::shared_ptr<Mesh> _registeredMesh;
    std::shared_ptr<Mesh> _mesh;
    Color _preColor{1, 1, 1, 1};
    Color _tintColor{1, 1, 1, 1};
    Ref<BatchRenderer> _renderer;

    Ref<BatchRenderer> BatchedRenderer() const { return _renderer; }
    void BatchedRenderer(Ref<BatchRenderer> renderer) { _renderer = std::move(renderer); }
    void SetMesh(std::shared_ptr<Mesh> mesh);

    std::vector<Vec3> GetVertices(const Transform& renderTran) override;
    std::vector<int> Indices() override;
    /// Missing normals are (0, 0, -1) and missing uvs zero, one per vertex.
    std::vector<Vec3> Normals() override;
    std::vector<Vec2> UVs() override;
    std::vector<Color> Colors() override;
    /// Writes the mesh's own colours times the tint, so a tint change keeps them.
    bool UpdateColor(std::vector<Color>& colors, int startIdx, int endIdx) override;
    bool HasGeometry() const override { return _mesh != nullptr; }

protected:
    void OnEnable() override;
    Ref<BatchRenderer>& RendererField() override { return _renderer; }
};

/// An empty marker component.
class BatchQuadRenderer : public Component {};

} // namespace zb
