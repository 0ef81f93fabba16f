#include "engine/render/TextureAtlas.h"

#include <algorithm>

namespace zb {

TextureAtlas::TextureAtlas(int size) : _texture(std::make_shared<Texture>(Image(size, size))), _skyline{{0, 0, size}}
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

int TextureAtlas::TopAt(size_t i, int w, int h) const
{
    const int size = _texture->Width();
    if (_skyline[i].x + w > size)
        return -1;
    int top = 0;
    for (size_t j = i; j < _skyline.size() && _skyline[j].x < _skyline[i].x + w; ++j)
        top = std::max(top, _skyline[j].y);
    return top + h <= size ? top : -1;
}

std::optional<AtlasRegion> TextureAtlas::Allocate(int w, int h)
{
    if (w <= 0 || h <= 0)
        return std::nullopt;
    const int size = _texture->Width();
    const int cellW = w + 2, cellH = h + 2;
    if (cellW > size || cellH > size)
        return std::nullopt;
    // The place whose bottom edge stays highest, the leftmost of equals.
    size_t best = _skyline.size();
    int bestTop = size;
    for (size_t i = 0; i < _skyline.size(); ++i) {
        const int top = TopAt(i, cellW, cellH);
        if (top >= 0 && top < bestTop) {
            best = i;
            bestTop = top;
        }
    }
    if (best == _skyline.size())
        return std::nullopt;
    const int cellX = _skyline[best].x;
    // The cell's columns now reach down to its bottom edge; spans it covers shrink or go.
    _skyline.insert(_skyline.begin() + std::ptrdiff_t(best), Span{cellX, bestTop + cellH, cellW});
    for (size_t j = best + 1; j < _skyline.size() && _skyline[j].x < cellX + cellW;) {
        const int overlap = cellX + cellW - _skyline[j].x;
        if (overlap >= _skyline[j].width) {
            _skyline.erase(_skyline.begin() + std::ptrdiff_t(j));
            continue;
        }
        _skyline[j].x += overlap;
        _skyline[j].width -= overlap;
        break;
    }
    for (size_t j = 0; j + 1 < _skyline.size();) {
        if (_skyline[j].y == _skyline[j + 1].y) {
            _skyline[j].width += _skyline[j + 1].width;
            _skyline.erase(_skyline.begin() + std::ptrdiff_t(j + 1));
        } else {
            ++j;
        }
    }

    AtlasRegion region;
    region.x = cellX + 1;
    region.y = bestTop + 1;
    region.w = w;
    region.h = h;
    const float s = float(size);
    region.uv = {float(region.x) / s, 1.0f - float(region.y + h) / s, float(w) / s, float(h) / s};
    region.texture = _texture.get();
    // The GPU copy holds the filled rows only, grown in steps of an eighth so it is seldom made anew.
    const int step = std::max(1, _texture->Height() / 8);
    const int filled = bestTop + cellH;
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
