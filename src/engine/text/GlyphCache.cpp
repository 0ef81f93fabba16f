/*
 * Turns glyphs into pictures in the atlas and remembers them by a packed 64-bit key. On a miss,
 * Get calls Rasterise, which has FontSet size the face, takes one of three paths (colour bitmap,
 * plain fill, stroked outline) and hands the pixels to Store for a place in the atlas. Whatever
 * comes back is remembered, blank and failed glyphs included, so no key is rasterised twice. The
 * cache must be destroyed before its FontSet, whose FreeType library the stroker is made with.
 */
#include "engine/text/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <cmath>

#include "platform/Log.h"

namespace zb {

namespace {

// Light hinting snaps shapes vertically only, so widths stay in step with the unhinted advances
// that FontSet::Shape returns.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

// Face in bits 60-63, outline in 48-59, size in 28-47, glyph in 0-27, with both lengths in 1/64
// pixels. Face 2, glyph 36 at 24 px with a 1.5 px outline packs 2, 96, 1536 and 36.
uint64_t Key(int face, uint32_t glyph, float pixelSize, float outlinePixels)
{
    const auto size = uint64_t(std::lround(pixelSize * 64.0f)) & 0xFFFFF;
    const auto outline = uint64_t(std::lround(outlinePixels * 64.0f)) & 0xFFF;
    return uint64_t(face & 0xF) << 60 | outline << 48 | size << 28 | (glyph & 0xFFFFFFF);
}

/// Row `y` (from the top) of a FreeType bitmap, whatever the sign of its pitch.
const uint8_t* BitmapRow(const FT_Bitmap& b, int y)
{
    // With a negative pitch the bottom row comes first in memory: of 10 rows, the top one is then
    // row 9.
    const int row = b.pitch >= 0 ? y : int(b.rows) - 1 - y;
    return b.buffer + ptrdiff_t(row) * std::abs(b.pitch);
}

/// White pixels with the bitmap's coverage as alpha.
Image FromCoverage(const FT_Bitmap& b)
{
    Image image(int(b.width), int(b.rows));
    for (int y = 0; y < image.Height(); ++y) {
        const uint8_t* src = BitmapRow(b, y);
        uint8_t* dst = image.Row(y);
        for (int x = 0; x < image.Width(); ++x) {
            dst[4 * x] = dst[4 * x + 1] = dst[4 * x + 2] = 255;
            dst[4 * x + 3] = src[x];
        }
    }
    return image;
}

/// A premultiplied BGRA bitmap resized by `scale` (area average), as straight RGBA.
Image FromColor(const FT_Bitmap& b, float scale)
{
    const int w = std::max(1, int(std::lround(float(b.width) * scale)));
    const int h = std::max(1, int(std::lround(float(b.rows) * scale)));
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        // The source rows under this output row: at scale 0.25, row 3 averages rows 12 to 15. When
        // enlarging, the range still holds at least one row.
        const int sy0 = std::min(int(float(y) / scale), int(b.rows) - 1);
        const int sy1 = std::max(sy0 + 1, std::min(int(float(y + 1) / scale), int(b.rows)));
        for (int x = 0; x < w; ++x) {
            const int sx0 = std::min(int(float(x) / scale), int(b.width) - 1);
            const int sx1 = std::max(sx0 + 1, std::min(int(float(x + 1) / scale), int(b.width)));
            float sum[4] = {0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += float(BitmapRow(b, sy)[4 * sx + c]);
            const float n = float((sy1 - sy0) * (sx1 - sx0));
            // The averages are of premultiplied values, so transparent pixels add no colour;
            // dividing by alpha comes after. A mean of 64 at alpha 128 gives 128.
            const float alpha = sum[3] / n;
            uint8_t* dst = image.Row(y) + 4 * x;
            for (int c = 0; c < 3; ++c) // BGR to RGB, un-premultiplied
                dst[2 - c] = alpha > 0 ? uint8_t(std::min(255.0f, sum[c] / n * 255.0f / alpha + 0.5f)) : 0;
            dst[3] = uint8_t(alpha + 0.5f);
        }
    }
    return image;
}

/// Grows the loaded outline's strokes by `strength` (1/64 pixels); false when that fails.
bool Thicken(FT_Face ft, long strength)
{
    // No thickening, or a glyph that isn't an outline, counts as success.
    if (strength <= 0 || ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return true;
    return FT_Outline_Embolden(&ft->glyph->outline, FT_Pos(strength)) == 0;
}

} // namespace

struct GlyphCache::Stroker {
    FT_Stroker stroker = nullptr;
    ~Stroker()
    {
        if (stroker)
            FT_Stroker_Done(stroker);
    }
};

GlyphCache::GlyphCache(FontSet& fonts, TextureAtlas& atlas)
    : _fonts(fonts), _atlas(atlas), _stroker(std::make_unique<Stroker>())
{}

GlyphCache::~GlyphCache() = default;

const GlyphPicture& GlyphCache::Get(int face, uint32_t glyph, float pixelSize, float outlinePixels)
{
    // Colour glyphs have no outline variant, so every width shares one picture.
    if (_fonts.IsColor(face))
        outlinePixels = 0;
    const uint64_t key = Key(face, glyph, pixelSize, outlinePixels);
    auto found = _pictures.find(key);
    if (found == _pictures.end())
        found = _pictures.emplace(key, Rasterise(face, glyph, pixelSize, outlinePixels)).first;
    // The reference stays valid as the map grows, since unordered_map never moves its elements and
    // none is erased here.
    return found->second;
}

GlyphPicture GlyphCache::Store(const Image& image, float left, float top)
{
    GlyphPicture picture{{}, left, top, false};
    if (image.Empty())
        return picture;
    auto region = _atlas.Add(image);
    if (!region) {
        if (!std::exchange(_warnedFull, true))
            Log::Warn("text", "the UI atlas is full; some glyphs are not drawn");
        return picture;
    }
    picture.region = *region;
    picture.drawn = true;
    return picture;
}

GlyphPicture GlyphCache::Rasterise(int face, uint32_t glyph, float pixelSize, float outlinePixels)
{
    float scale = 1;
    FT_Face ft = _fonts.Prepare(face, pixelSize, scale);
    if (_fonts.IsColor(face)) {
        if (FT_Load_Glyph(ft, glyph, FT_LOAD_COLOR) != 0 || FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0 ||
            ft->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
            return {};
        return Store(FromColor(ft->glyph->bitmap, scale), float(ft->glyph->bitmap_left) * scale,
                     float(ft->glyph->bitmap_top) * scale);
    }
    const long thickening = _fonts.Thickening(face, pixelSize);
    if (outlinePixels <= 0) {
        if (FT_Load_Glyph(ft, glyph, kLoadFlags) != 0 || !Thicken(ft, thickening) ||
            FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return {};
        return Store(FromCoverage(ft->glyph->bitmap), float(ft->glyph->bitmap_left), float(ft->glyph->bitmap_top));
    }
    FT_Glyph outline = nullptr;
    if (!_stroker->stroker && FT_Stroker_New(ft->glyph->library, &_stroker->stroker) != 0)
        return {};
    // The stroker needs a vector outline, so embedded bitmaps are refused. FT_Get_Glyph makes a
    // copy that this method owns and must release.
    if (FT_Load_Glyph(ft, glyph, kLoadFlags | FT_LOAD_NO_BITMAP) != 0 || !Thicken(ft, thickening) ||
        FT_Get_Glyph(ft->glyph, &outline) != 0)
        return {};
    FT_Stroker_Set(_stroker->stroker, FT_Fixed(std::lround(outlinePixels * 64.0f)), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    // Both calls below free the glyph they replace and leave it alone on failure, so `outline` is
    // one live glyph for FT_Done_Glyph either way.
    GlyphPicture picture;
    // The outer border, filled: the glyph grown by the width, drawn under the fill.
    if (FT_Glyph_StrokeBorder(&outline, _stroker->stroker, false, true) == 0 &&
        FT_Glyph_To_Bitmap(&outline, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(outline);
        picture = Store(FromCoverage(bitmap->bitmap), float(bitmap->left), float(bitmap->top));
    }
    FT_Done_Glyph(outline);
    return picture;
}

} // namespace zb
