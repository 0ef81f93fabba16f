#pragma once
/// UiDrawList: the 2D geometry of one canvas in screen points, as batches of textured, coloured
/// triangles with a clip rectangle. Canvases rebuild their list only when something in them changed;
/// the renderer draws each list over the 3D scene in canvas order. Consecutive triangles with the same
/// texture and clip merge into one command, so one atlas gives few draw calls.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace zb {

class Texture;

struct UiVertex {
    Vec2 position; ///< screen points, bottom-left origin
    Vec2 uv;       ///< texture coordinates, v up
    uint32_t color;
};

struct UiDrawCommand {
    Texture* texture = nullptr;
    Rect clip; ///< screen points; w or h 0 means no clipping
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiDrawList {
public:
    void Clear();
    /// The clip that later geometry uses; an empty rect turns clipping off.
    void SetClip(Rect clip) { _clip = clip; }
    Rect Clip() const { return _clip; }
    /// A quad `rect` showing `uv` of `texture`, tinted by `color`.
    void AddQuad(Rect rect, Rect uv, Color color, Texture* texture);
    /// Triangles of `vertices` by `indices` (relative to the first vertex given).
    void AddTriangles(std::span<const UiVertex> vertices, std::span<const uint32_t> indices, Texture* texture);
    /// Appends another list, offset by nothing, keeping its clips.
    void Append(const UiDrawList& other);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<UiDrawCommand>& Commands() const { return _commands; }

private:
    UiDrawCommand& CommandFor(Texture* texture);

    std::vector<UiVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<UiDrawCommand> _commands;
    Rect _clip;
};

} // namespace zb
