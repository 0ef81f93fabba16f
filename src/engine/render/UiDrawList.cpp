/*
 * Gathers 2D triangles in three flat arrays: vertices, indices into them, and commands that each
 * cover a run of indices. AddQuad and AddTriangles get their command from CommandFor, which
 * continues the last one or opens another, and then raise its indexCount by what they pushed.
 * Append joins on a whole list.
 */
#include "engine/render/UiDrawList.h"

namespace zb {

void UiDrawList::Clear()
{
    _vertices.clear();
    _indices.clear();
    _commands.clear();
    _clip = {};
}

UiDrawCommand& UiDrawList::CommandFor(Texture* texture)
{
    // Only the last command is tried: adding to an earlier match would change the drawing order,
    // and its run of indices would no longer be contiguous.
    if (_commands.empty() || _commands.back().texture != texture || !(_commands.back().clip == _clip))
        _commands.push_back({texture, _clip, uint32_t(_indices.size()), 0});
    return _commands.back();
}

void UiDrawList::AddQuad(Rect rect, Rect uv, Color color, Texture* texture)
{
    UiDrawCommand& command = CommandFor(texture);
    const uint32_t base = uint32_t(_vertices.size());
    const uint32_t packed = color.Packed();
    _vertices.push_back({{rect.x, rect.y}, {uv.x, uv.y}, packed});
    _vertices.push_back({{rect.xMax(), rect.y}, {uv.xMax(), uv.y}, packed});
    _vertices.push_back({{rect.xMax(), rect.yMax()}, {uv.xMax(), uv.yMax()}, packed});
    _vertices.push_back({{rect.x, rect.yMax()}, {uv.x, uv.yMax()}, packed});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        _indices.push_back(base + i);
    command.indexCount += 6;
}

void UiDrawList::AddTriangles(std::span<const UiVertex> vertices, std::span<const uint32_t> indices, Texture* texture)
{
    // Leaving before CommandFor keeps a command with no indices out of the list.
    if (indices.empty())
        return;
    UiDrawCommand& command = CommandFor(texture);
    const uint32_t base = uint32_t(_vertices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    for (uint32_t i : indices)
        _indices.push_back(base + i);
    command.indexCount += uint32_t(indices.size());
}

void UiDrawList::Append(const UiDrawList& other)
{
    // With 8 vertices and 12 indices already here, an appended index 3 becomes 11, and a run that
    // began at 0 begins at 12.
    const uint32_t base = uint32_t(_vertices.size());
    const uint32_t firstIndex = uint32_t(_indices.size());
    _vertices.insert(_vertices.end(), other._vertices.begin(), other._vertices.end());
    for (uint32_t i : other._indices)
        _indices.push_back(base + i);
    for (const UiDrawCommand& c : other._commands) {
        UiDrawCommand shifted = c;
        shifted.firstIndex += firstIndex;
        UiDrawCommand* last = _commands.empty() ? nullptr : &_commands.back();
        if (last && last->texture == c.texture && last->clip == c.clip &&
            last->firstIndex + last->indexCount == shifted.firstIndex)
            last->indexCount += c.indexCount;
        else
            _commands.push_back(shifted);
    }
}

} // namespace zb
