#pragma once
/// SpriteRenderer: draws a sprite on its object's xy plane, facing -z, centred on the object.
///
/// Simple mode draws the sprite at its own size (its pixels over its pixels per unit; a Sprite's
/// pixelsPerPoint is read as pixels per unit here). Sliced mode stretches it to `size` while its
/// borders keep their size (shrunk in proportion when they do not fit). Tiled mode repeats it at its
/// own size over `size`, from the bottom-left corner, cutting the last tiles. The colour tints the
/// vertices, so renderers that share a material can differ in colour. Each vertex's normal carries
/// its place within the whole drawn area (0..1 in x and y) for the fill shader.
#include <memory>
#include <optional>

#include "engine/render/RenderComponent.h"
#include "engine/ui/Sprite.h"

namespace zb {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public RenderComponent {
public:
    /// A transparent, double-sided material on the UI atlas.
    SpriteRenderer();

    /// The sprite, or nothing to draw nothing. Its texture becomes the material's: `texture` when
    /// given, else the UI atlas's.
    void SetSprite(std::optional<Sprite> sprite, std::shared_ptr<Texture> texture = {});
    const std::optional<Sprite>& GetSprite() const { return _sprite; }
    Color GetColor() const { return _color; }
    void SetColor(Color color);
    SpriteDrawMode DrawMode() const { return _drawMode; }
    void SetDrawMode(SpriteDrawMode mode);
    /// The drawn size in sliced and tiled modes, in the object's units.
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size);
    /// The sprite's own size in units; zero without a sprite.
    Vec2 SpriteSize() const;

    const Mesh* PrepareMesh(const RenderView&) override;
    /// The mesh that the renderer draws, rebuilt when something changed.
    const Mesh& GetMesh();

private:
    void Build();
    void AddQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Vec2 area0, Vec2 areaSize);

    std::optional<Sprite> _sprite;
    Color _color{1, 1, 1, 1};
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Vec2 _size{1, 1};
    Mesh _mesh;
    bool _dirty = true;
};

} // namespace zb
