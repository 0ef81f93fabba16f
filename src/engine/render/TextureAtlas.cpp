#include "engine/render/TextureAtlas.h"

#include <algorithm>

namespace zb {

TextureAtlas::TextureAtlas(int size) : _texture(std::make_shared<Texture>(Image(size, size)))
{
    _texture->SetResidentRows(size / 8);
    const Image white(2, 2, Color{1, 1, 1, 1});
    _white = *Add(white);
    // Sample well inside the white square, so linear filtering never reaches the border.
    const float s = float(size);
    _white.uv = {(float(_white.x) + 0.5f) / s, 1.0f - (float(_white.y) + 1.5f) / s, 1.0f / s, 1.0f / s};
}

TextureAtlas& TextureAtlas::Ui()
{
    static TextureAtlas atlas;
    return atlas;
}

std::optional<AtlasRegion> TextureAtlas::Allocate(int w, int h)
{
    if (w <= 0 || h <= 0)
        return std::nullopt;
    const int size = _texture->Width();
    const int cellW = w + 2, cellH = h + 2;
    if (cellW > size)
        return std::nullopt;
    Shelf* chosen = nullptr;
    for (Shelf& shelf : _shelves) {
        // A shelf much taller than the picture would waste its height; a new one fits better.
        if (shelf.height >= cellH && shelf.height <= cellH + cellH / 2 + 2 && shelf.used + cellW <= size) {
            chosen = &shelf;
            break;
        }
    }
    if (!chosen && _nextShelfY + cellH <= size) {
        _shelves.push_back({_nextShelfY, cellH, 0});
        _nextShelfY += cellH;
        chosen = &_shelves.back();
    }
    // With no room for a new shelf, any shelf tall enough will do.
    for (size_t i = 0; !chosen && i < _shelves.size(); ++i)
        if (_shelves[i].height >= cellH && _shelves[i].used + cellW <= size)
            chosen = &_shelves[i];
    if (!chosen)
        return std::nullopt;
    AtlasRegion region;
    region.x = chosen->used + 1;
    region.y = chosen->y + 1;
    region.w = w;
    region.h = h;
    chosen->used += cellW;
    const float s = float(size);
    region.uv = {float(region.x) / s, 1.0f - float(region.y + h) / s, float(w) / s, float(h) / s};
    region.texture = _texture.get();
    // The GPU copy holds the filled rows only, grown in steps of an eighth so it is seldom made anew.
    const int step = std::max(1, _texture->Height() / 8);
    const int filled = chosen->y + chosen->height;
    if (filled > _texture->ResidentRows())
        _texture->SetResidentRows((filled + step - 1) / step * step);
    return region;
}

std::optional<AtlasRegion> TextureAtlas::Add(const Image& pixels)
{
    auto region = Allocate(pixels.Width(), pixels.Height());
    if (!region)
        return std::nullopt;
    _texture->Pixels().Blit(pixels, region->x, region->y);
    _texture->MarkDirty(region->x, region->y, region->w, region->h);
    return region;
}

} // namespace zb
