#pragma once
/// TextureAtlas: one texture shared by many small pictures (UI sprites and text glyphs), so that a
/// whole canvas draws in a few calls. Regions are packed on a skyline (each goes where its bottom
/// edge stays highest, beside tall pictures as well as below them) and never freed; an atlas that is
/// full says so by returning nothing, and its owner starts another page.
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Texture.h"

namespace zb {

/// A packed region: pixel rectangle (top-left origin, as in Image) and its UV rectangle, with
/// v growing upwards (uv.y is the bottom edge) to match screen points.
struct AtlasRegion {
    int x = 0, y = 0, w = 0, h = 0;
    Rect uv;
    Texture* texture = nullptr;
};

class TextureAtlas {
public:
    explicit TextureAtlas(int size = 2048);

    /// The atlas that the UI and text share.
    static TextureAtlas& Ui();

    /// Reserves w x h pixels (plus a 1-pixel transparent border around them), or nothing when full.
    std::optional<AtlasRegion> Allocate(int w, int h);
    /// Reserves a region and copies `pixels` into it.
    std::optional<AtlasRegion> Add(const Image& pixels);
    /// The texture, shared so draw lists can hold it.
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    /// A 2x2 white region, for solid shapes drawn with the atlas's texture.
    const AtlasRegion& White() const { return _white; }

private:
    /// A stretch of the skyline: columns x .. x + width - 1 are filled down to row y (exclusive).
    struct Span {
        int x, y, width;
    };
    /// Where a cell of `w` x `h` would go with its left edge on span `i`: its top row, or -1.
    int TopAt(size_t i, int w, int h) const;
    std::shared_ptr<Texture> _texture;
    std::vector<Span> _skyline;
    AtlasRegion _white;
};

} // namespace zb
