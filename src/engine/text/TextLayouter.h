#pragma once
/// TextLayouter: lays out one text in a box, uncached. It picks a face for each character (the
/// role's face, then its fallbacks), takes the paragraph direction from the first strong character,
/// breaks lines where the Unicode rules allow, shrinks when asked, and places the glyphs.
#include "engine/text/FontSet.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/TextLayout.h"

namespace zb {

class TextLayouter {
public:
    TextLayouter(FontSet& fonts, GlyphCache& glyphs) : _fonts(fonts), _glyphs(glyphs) {}

    /// A box side of 0 or less does not limit the text in that direction.
    TextLayoutResult Layout(const std::string& text, const TextStyle& style, Vec2 box, float pixelScale);

private:
    struct Paragraph;
    struct Line;
    struct Prepared;

    Prepared Prepare(const std::string& text, const TextStyle& style, float pixelSize);
    std::vector<int> ChooseFaces(const std::u32string& chars, const std::vector<int>& chain, int& missing) const;
    void Measure(Prepared& text, Paragraph& paragraph, float pixelSize);
    std::vector<Line> BreakLines(const Prepared& text, float scale, float maxWidth, bool wrap) const;
    void PlaceLine(const Prepared& text, const Line& line, Vec2 origin, float pixelSize, float outline,
                   const TextStyle& style, float pixelScale, TextLayoutResult& out, std::vector<PlacedGlyph>& fills);

    FontSet& _fonts;
    GlyphCache& _glyphs;
};

} // namespace zb
