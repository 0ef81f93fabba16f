#pragma once
/// GlyphCache: glyph pictures in the shared UI atlas, rasterised once per face, glyph, pixel size
/// and outline width. Outline glyphs are white with coverage in alpha, to be tinted; colour icons
/// keep their colours.
#include <cstdint>
#include <unordered_map>

#include "engine/render/TextureAtlas.h"
#include "engine/text/FontSet.h"

namespace zb {

/// A glyph's picture and where it sits, in pixels, relative to its pen position on the baseline.
struct GlyphPicture {
    AtlasRegion region;
    float left = 0, top = 0; ///< offset of the picture's top-left corner (top is above the baseline)
    bool drawn = false;      ///< false for blank glyphs and when the atlas is full
};

class GlyphCache {
public:
    GlyphCache(FontSet& fonts, TextureAtlas& atlas);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    /// The glyph's fill (outlinePixels 0) or its outline of that width.
    const GlyphPicture& Get(int face, uint32_t glyph, float pixelSize, float outlinePixels);

private:
    GlyphPicture Rasterise(int face, uint32_t glyph, float pixelSize, float outlinePixels);
    GlyphPicture Store(const Image& image, float left, float top);

    FontSet& _fonts;
    TextureAtlas& _atlas;
    std::unordered_map<uint64_t, GlyphPicture> _pictures;
    struct Stroker;
    std::unique_ptr<Stroker> _stroker;
    bool _warnedFull = false;
};

} // namespace zb
