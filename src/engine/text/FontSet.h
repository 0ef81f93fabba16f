#pragma once
/// FontSet: the faces that text is drawn with, loaded from their files (never through a font
/// service, which substitutes silently). Each role has a main face and shares one chain of
/// fallbacks (Arabic, Chinese, colour icons). It shapes runs of text with those faces.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextLayout.h"

struct FT_FaceRec_;

namespace zb {

/// Vertical metrics in pixels at one size; the descender is negative.
struct FaceMetrics {
    float ascender = 0, descender = 0, lineHeight = 0;
};

/// A run of characters drawn with one face.
struct FaceRun {
    size_t start = 0, length = 0;
    int face = 0;
};

/// One shaped glyph, in visual order; distances in pixels.
struct ShapedGlyph {
    int face = 0;
    uint32_t glyph = 0;
    uint32_t cluster = 0; ///< index of the first character it draws
    float advance = 0, xOffset = 0, yOffset = 0;
};

class FontSet {
public:
    explicit FontSet(const FontFiles& files);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// The faces to try, in order, for a role ("display" or "body"); FontError for another name.
    const std::vector<int>& Chain(std::string_view role) const;
    bool HasChar(int face, char32_t c) const;
    /// A face of colour bitmaps (icons), drawn in its own colours.
    bool IsColor(int face) const;
    /// How much a face's strokes are thickened at `pixelSize`, in 1/64 pixels (0 for most faces).
    long Thickening(int face, float pixelSize) const;
    FaceMetrics Metrics(int face, float pixelSize);
    /// Shapes `text` as one line with the given runs, in the given paragraph direction.
    std::vector<ShapedGlyph> Shape(std::u32string_view text, const std::vector<FaceRun>& runs, bool rightToLeft,
                                   float pixelSize);
    /// The face prepared for `pixelSize`; for a colour face, prepared at its bitmap size, with
    /// `scale` the factor from that size's pixels to the wanted ones (1 for outline faces).
    FT_FaceRec_* Prepare(int face, float pixelSize, float& scale);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace zb
