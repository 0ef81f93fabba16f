/*
 * Text is parsed, cleaned, given faces and split into paragraphs once, at the full pixel size.
 * Layout then tries smaller sizes by scaling the stored advances, so a trial breaks lines and
 * reads metrics without shaping again. Once the size is settled, PlaceLine shapes each line, or
 * reuses its paragraph's glyphs, and turns them into rectangles in points. The steps between work
 * in pixels with y growing upwards, and share Prepared, whose characters, colours, faces and
 * advances have one common index.
 */
#include "engine/text/TextLayouter.h"

#include <cmath>
#include <limits>

#include "engine/text/LineBreaks.h"
#include "engine/text/RichText.h"

namespace zb {

namespace {

constexpr float kTabStopEms = 2;      ///< tab stops every two ems from the line's start
constexpr float kMaxPixelSize = 2048; ///< larger glyphs would not fit the atlas anyway
constexpr float kMaxOutline = 48;     ///< pixels
constexpr float kFitSlack = 0.5f;     ///< pixels; shaping at another size rounds a little differently

bool InRange(char32_t c, char32_t low, char32_t high)
{
    return c >= low && c <= high;
}

/// Marks, joiners, variation selectors and emoji modifiers: drawn with the face of what they follow.
bool JoinsPrevious(char32_t c)
{
    return InRange(c, 0x0300, 0x036F) || InRange(c, 0x0483, 0x0489) || InRange(c, 0x0591, 0x05C7) ||
           InRange(c, 0x0610, 0x061A) || InRange(c, 0x064B, 0x065F) || c == 0x0670 || InRange(c, 0x06D6, 0x06ED) ||
           InRange(c, 0x08D3, 0x08FF) || InRange(c, 0x200C, 0x200D) || InRange(c, 0x20D0, 0x20FF) ||
           InRange(c, 0xFE00, 0xFE0F) || InRange(c, 0x1F3FB, 0x1F3FF) || InRange(c, 0xE0020, 0xE007F);
}

bool IsEmoji(char32_t c)
{
    return InRange(c, 0x1F000, 0x1FAFF);
}

bool IsStrongRtl(char32_t c)
{
    if (InRange(c, 0x0660, 0x0669) || InRange(c, 0x06F0, 0x06F9) || JoinsPrevious(c))
        return false; // digits and marks carry no direction of their own
    return InRange(c, 0x0590, 0x08FF) || InRange(c, 0xFB1D, 0xFDFF) || InRange(c, 0xFE70, 0xFEFC) ||
           InRange(c, 0x10800, 0x10FFF) || InRange(c, 0x1E800, 0x1EFFF);
}

// ASCII digits, spaces and common punctuation are strong in neither direction, so FirstStrongIsRtl
// passes over them. The two exceptions are the multiplication and division signs, which sit among
// the Latin letters.
bool IsStrongLtr(char32_t c)
{
    return InRange(c, 'A', 'Z') || InRange(c, 'a', 'z') || c == 0xAA || c == 0xB5 || c == 0xBA ||
           (InRange(c, 0xC0, 0x2B8) && c != 0xD7 && c != 0xF7) || InRange(c, 0x0370, 0x03FF) ||
           InRange(c, 0x0400, 0x058F) || InRange(c, 0x0900, 0x1FFF) || InRange(c, 0x2C00, 0x2DFF) ||
           InRange(c, 0x3040, 0x9FFF) || InRange(c, 0xAC00, 0xD7AF) || InRange(c, 0xF900, 0xFAFF) ||
           InRange(c, 0xFF21, 0xFF3A) || InRange(c, 0xFF41, 0xFF5A) || InRange(c, 0x20000, 0x3FFFF);
}

/// The paragraph runs right to left when its first strong character does; one without any takes
/// the direction given.
bool FirstStrongIsRtl(std::u32string_view text, bool neutral)
{
    for (char32_t c : text) {
        if (IsStrongRtl(c))
            return true;
        if (IsStrongLtr(c))
            return false;
    }
    return neutral;
}

/// Spaces at the end of a wrapped line hang past the box and are not drawn.
bool IsSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Offsets count from start, because the shaped text is that slice alone: faces 1, 1, 2 give the
// runs {0, 2, 1} and {2, 1, 2}.
std::vector<FaceRun> RunsOf(const std::vector<int>& faces, size_t start, size_t end)
{
    std::vector<FaceRun> runs;
    for (size_t i = start; i < end; ++i) {
        if (runs.empty() || runs.back().face != faces[i])
            runs.push_back({i - start, 0, faces[i]});
        ++runs.back().length;
    }
    return runs;
}

/// The text to shape: tabs become spaces, whose advance is then replaced.
std::u32string ShapingText(std::u32string_view text)
{
    std::u32string out(text);
    std::replace(out.begin(), out.end(), U'\t', U' ');
    return out;
}

/// The advance of a tab whose pen is `pen` pixels from the line's start.
float TabAdvance(float pen, float tabStop)
{
    if (tabStop <= 0)
        return 0;
    // With stops 64 pixels apart, a pen at 10 advances by 54, and one exactly on a stop moves a
    // full 64. The small term makes a pen that rounding left just short of a stop count as on it,
    // instead of giving a tab of almost no width.
    return (std::floor(pen / tabStop + 1e-4f) + 1) * tabStop - pen;
}

/// Keeps printable characters: carriage returns and other controls go, line separators become '\n'.
StyledText Clean(StyledText in)
{
    StyledText out;
    for (size_t i = 0; i < in.chars.size(); ++i) {
        char32_t c = in.chars[i];
        if (c == 0x2028 || c == 0x2029)
            c = '\n';
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F)
            continue;
        out.chars.push_back(c);
        out.colors.push_back(in.colors[i]);
    }
    return out;
}

TextAlign Mirrored(TextAlign align, bool rtl)
{
    if (!rtl || align == TextAlign::Center)
        return align;
    return align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
}

} // namespace

// A stretch between newlines, as the half-open range [start, end) of Prepared::chars; breaks is
// indexed from start, not from the beginning of the text.
struct TextLayouter::Paragraph {
    size_t start = 0, end = 0;
    bool rtl = false;
    std::vector<BreakKind> breaks;
    std::vector<ShapedGlyph> shaped; ///< at the reference size; a line that is the whole paragraph reuses it
};

struct TextLayouter::Line {
    size_t start = 0, end = 0;
    size_t paragraph = 0;
    float width = 0; ///< pixels, without the spaces that end a wrapped line
    bool rtl = false;
    bool wrapped = false; ///< ends where the text was wrapped, not at the end of its paragraph
};

/// The text with its faces, paragraphs and advances at the reference size.
struct TextLayouter::Prepared {
    std::u32string chars;
    std::vector<Color> colors;
    std::vector<int> faces;
    std::vector<Paragraph> paragraphs;
    std::vector<float> advances; ///< pixels at the reference size; 0 for tabs
    float tabStop = 0;           ///< pixels at the reference size
    float referenceSize = 0;     ///< pixels
    int primary = 0;
    int missing = 0; ///< characters that no face has
};

std::vector<int> TextLayouter::ChooseFaces(const std::u32string& chars, const std::vector<int>& chain,
                                           int& missing) const
{
    missing = 0;
    std::vector<int> faces(chars.size(), chain.front());
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        // Sharing the previous face keeps a character and its marks in one run, so they are shaped
        // together. Such marks are not counted as missing.
        if (i > 0 && JoinsPrevious(c)) {
            faces[i] = faces[i - 1];
            continue;
        }
        const bool emoji = IsEmoji(c) || (i + 1 < chars.size() && chars[i + 1] == 0xFE0F);
        int chosen = -1;
        // The first pass accepts only faces whose kind, colour or plain, suits the character; the
        // second takes the first face that has it. So a digit that a colour face also contains
        // comes from a plain face if one in the chain has it.
        for (int pass = 0; pass < 2 && chosen < 0; ++pass)
            for (int face : chain)
                if ((pass == 1 || _fonts.IsColor(face) == emoji) && _fonts.HasChar(face, c)) {
                    chosen = face;
                    break;
                }
        faces[i] = chosen >= 0 ? chosen : chain.front();
        missing += chosen < 0 && c != '\n' && c != '\t';
    }
    return faces;
}

// Adds each glyph's advance to the character it came from. Several glyphs of one character add up,
// while a ligature leaves its advance on one index and 0 on the others it covers. The advances
// must be zero beforehand, and tabs stay at 0 because their width depends on the pen.
void TextLayouter::Measure(Prepared& text, Paragraph& paragraph, float pixelSize)
{
    const size_t length = paragraph.end - paragraph.start;
    const std::u32string shaping = ShapingText(std::u32string_view(text.chars).substr(paragraph.start, length));
    paragraph.shaped =
        _fonts.Shape(shaping, RunsOf(text.faces, paragraph.start, paragraph.end), paragraph.rtl, pixelSize);
    for (const ShapedGlyph& g : paragraph.shaped)
        if (g.cluster < length && text.chars[paragraph.start + g.cluster] != '\t')
            text.advances[paragraph.start + g.cluster] += g.advance;
}

TextLayouter::Prepared TextLayouter::Prepare(const std::string& source, const TextStyle& style, float pixelSize)
{
    StyledText styled = Clean(ParseRichText(source, style.color, style.richText));
    Prepared text;
    text.chars = std::move(styled.chars);
    text.colors = std::move(styled.colors);
    const std::vector<int>& chain = _fonts.Chain(style.font);
    text.primary = chain.front();
    text.faces = ChooseFaces(text.chars, chain, text.missing);
    text.advances.assign(text.chars.size(), 0);
    size_t start = 0;
    // Running up to and including the size gives empty text one empty paragraph, and text ending
    // in a newline an empty last one: "a\n" yields [0, 1) and [2, 2). Layout counts on at least
    // one line.
    while (start <= text.chars.size()) {
        const size_t newline = std::min(text.chars.find(U'\n', start), text.chars.size());
        Paragraph paragraph{start, newline, false, {}, {}};
        const std::u32string_view chars = std::u32string_view(text.chars).substr(start, newline - start);
        paragraph.rtl = FirstStrongIsRtl(chars, style.neutralRightToLeft);
        paragraph.breaks = FindLineBreaks(chars);
        Measure(text, paragraph, pixelSize);
        text.paragraphs.push_back(std::move(paragraph));
        start = newline + 1;
    }
    text.referenceSize = pixelSize;
    text.tabStop = kTabStopEms * pixelSize;
    return text;
}

/// Greedy breaking: a line ends at the last allowed break that fits, or inside a word that is
/// longer than the line. Advances are scaled from the reference size by `scale`.
std::vector<TextLayouter::Line> TextLayouter::BreakLines(const Prepared& text, float scale, float maxWidth,
                                                         bool wrap) const
{
    std::vector<Line> lines;
    const float tabStop = text.tabStop * scale;
    auto advance = [&](size_t i, float pen) {
        return text.chars[i] == '\t' ? TabAdvance(pen, tabStop) : text.advances[i] * scale;
    };
    auto widthOf = [&](size_t start, size_t end) {
        float pen = 0, inked = 0;
        for (size_t i = start; i < end; ++i) {
            pen += advance(i, pen);
            if (!IsSpace(text.chars[i]))
                inked = pen;
        }
        return std::pair{pen, inked};
    };
    for (size_t index = 0; index < text.paragraphs.size(); ++index) {
        const Paragraph& p = text.paragraphs[index];
        size_t lineStart = p.start, lastBreak = 0;
        bool canBreak = false;
        float pen = 0;
        for (size_t i = p.start; i < p.end; ++i) {
            const float w = advance(i, pen);
            // The test against lineStart keeps at least one character on a line, however narrow
            // the box. Spaces may hang past the edge, and a character without an advance, such as
            // the later part of a ligature, does not trigger a break.
            if (wrap && i > lineStart && pen + w > maxWidth + kFitSlack && !IsSpace(text.chars[i]) && w > 0) {
                // With advances of 20 and a width of 100, "ab cdef" reaches 120 at the e. The
                // break after the space gives cut 3, so this line is 40 wide without its space,
                // and the pen restarts at 40 for the "cd" carried over.
                const size_t cut = canBreak ? lastBreak + 1 : i;
                lines.push_back({lineStart, cut, index, widthOf(lineStart, cut).second, p.rtl, true});
                lineStart = cut;
                canBreak = false;
                pen = widthOf(lineStart, i).first;
            }
            pen += advance(i, pen);
            if (p.breaks[i - p.start] == BreakKind::Allow && i + 1 < p.end) {
                lastBreak = i;
                canBreak = true;
            }
        }
        // The last line counts its end spaces in its width, matching PlaceLine, which trims
        // wrapped lines only. An empty paragraph still adds a line.
        lines.push_back({lineStart, p.end, index, widthOf(lineStart, p.end).first, p.rtl, false});
    }
    return lines;
}

void TextLayouter::PlaceLine(const Prepared& text, const Line& line, Vec2 origin, float pixelSize, float outline,
                             const TextStyle& style, float pixelScale, TextLayoutResult& out,
                             std::vector<PlacedGlyph>& fills)
{
    size_t end = line.end;
    // Trimmed to match line.width, which leaves these spaces out; in a right-to-left line they
    // would stand at the left and push the words along.
    while (line.wrapped && end > line.start && IsSpace(text.chars[end - 1]))
        --end;
    const std::u32string_view chars = std::u32string_view(text.chars).substr(line.start, end - line.start);
    const Paragraph& paragraph = text.paragraphs[line.paragraph];
    // Part of a paragraph or another size is shaped afresh, because letters at a cut may join
    // differently and advances do not scale exactly. The stored glyphs are copied, since tab
    // advances are overwritten below.
    const bool whole = line.start == paragraph.start && end == paragraph.end && pixelSize == text.referenceSize;
    std::vector<ShapedGlyph> glyphs =
        whole ? paragraph.shaped
              : _fonts.Shape(ShapingText(chars), RunsOf(text.faces, line.start, end), line.rtl, pixelSize);
    // Tabs reach the next stop measured from where the line starts: the left for left-to-right.
    const float tabStop = text.tabStop * pixelSize / text.referenceSize;
    float pen = 0;
    for (size_t k = 0; k < glyphs.size(); ++k) {
        // Glyphs are stored from left to right, so a right-to-left line is walked from its last
        // glyph to measure tabs from its right edge.
        ShapedGlyph& g = glyphs[line.rtl ? glyphs.size() - 1 - k : k];
        if (g.cluster < chars.size() && chars[g.cluster] == '\t')
            g.advance = TabAdvance(pen, tabStop);
        pen += g.advance;
    }
    pen = 0;
    for (const ShapedGlyph& g : glyphs) {
        const Color color = text.colors[line.start + g.cluster];
        // Only the drawn position is rounded; the pen keeps its fraction, so rounding errors do
        // not add up along the line.
        const float x = std::round(origin.x + pen + g.xOffset), y = std::round(origin.y + g.yOffset);
        pen += g.advance;
        auto place = [&](const GlyphPicture& picture, Color tint, std::vector<PlacedGlyph>& into) {
            if (!picture.drawn)
                return;
            const AtlasRegion& r = picture.region;
            // The picture's top is measured up from the baseline, while the rect starts at its
            // bottom edge: y 20, top 15 and height 18 at scale 2 give a bottom of 8.5 points and a
            // height of 9.
            const Rect rect{(x + picture.left) / pixelScale, (y + picture.top - float(r.h)) / pixelScale,
                            float(r.w) / pixelScale, float(r.h) / pixelScale};
            into.push_back({rect, r, tint});
        };
        // Colour icons take only the alpha of the text colour, so they fade with it, and they get
        // no outline.
        if (_fonts.IsColor(g.face)) {
            place(_glyphs.Get(g.face, g.glyph, pixelSize, 0), Color{1, 1, 1, color.a}, fills);
            continue;
        }
        if (outline > 0)
            place(_glyphs.Get(g.face, g.glyph, pixelSize, outline), style.outlineColor, out.glyphs);
        place(_glyphs.Get(g.face, g.glyph, pixelSize, 0), color, fills);
    }
}

TextLayoutResult TextLayouter::Layout(const std::string& source, const TextStyle& style, Vec2 box, float pixelScale)
{
    pixelScale = pixelScale > 0 ? pixelScale : 1; // also for NaN
    pixelScale = std::min(pixelScale, 16.0f);
    const float size = std::isfinite(style.size) ? style.size : 1;
    const float minSize = std::isfinite(style.minSize) ? style.minSize : size;
    // Held between one point and kMaxPixelSize: at scale 2, 32 points give 64 pixels and 0.2
    // points give 2. The cap on pixelScale keeps these bounds in the order std::clamp needs.
    const float fullPx = std::clamp(size * pixelScale, pixelScale, kMaxPixelSize);
    const float minPx = std::clamp(minSize * pixelScale, pixelScale, fullPx);
    const float outline =
        std::isfinite(style.outlineWidth) ? std::clamp(style.outlineWidth * pixelScale, 0.0f, kMaxOutline) : 0;
    const float inf = std::numeric_limits<float>::infinity();
    // The outline takes room on both sides: 100 points at scale 2 with a 3-pixel outline leave 194
    // pixels.
    const float maxWidth = box.x > 0 ? box.x * pixelScale - 2 * outline : inf;
    const float maxHeight = box.y > 0 ? box.y * pixelScale - 2 * outline : inf;
    const Prepared text = Prepare(source, style, fullPx);

    struct Attempt {
        std::vector<Line> lines;
        FaceMetrics metrics;
        float width = 0, height = 0, lineHeight = 0;
        bool fits = false;
    };
    auto attempt = [&](float px) {
        Attempt a;
        a.lines = BreakLines(text, px / fullPx, maxWidth, style.wrap);
        a.metrics = _fonts.Metrics(text.primary, px);
        a.lineHeight = a.metrics.lineHeight * style.lineSpacing;
        // Line spacing counts only between baselines, and the descender is negative below the
        // baseline: three lines of height 40 with ascender 30 and descender -8 make 80 + 30 + 8 =
        // 118.
        a.height = float(a.lines.size() - 1) * a.lineHeight + a.metrics.ascender - a.metrics.descender;
        for (const Line& line : a.lines)
            a.width = std::max(a.width, line.width);
        a.fits = a.width <= maxWidth + kFitSlack && a.height <= maxHeight + kFitSlack;
        return a;
    };

    float px = fullPx;
    Attempt best = attempt(px);
    if (style.shrinkToFit && !best.fits) {
        // The largest whole pixel size that fits, else the minimum size.
        int low = int(std::ceil(minPx)), high = int(std::ceil(fullPx)) - 1;
        px = minPx;
        best = attempt(px);
        // If even the minimum does not fit, the search is skipped and the result overflows.
        // Between 24 and 64 pixels, low is 24 and high 63, so mid is 43, then 53 if that fits or
        // 33 if not. The search relies on text that fits at one size also fitting at smaller ones;
        // px and best must change together.
        while (best.fits && low <= high) {
            const int mid = (low + high) / 2;
            Attempt a = attempt(float(mid));
            if (a.fits) {
                px = float(mid);
                best = std::move(a);
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
    }

    TextLayoutResult out;
    out.fontSize = px / pixelScale;
    out.lineCount = int(best.lines.size());
    out.overflows = !best.fits;
    out.missingGlyphs = text.missing;
    const float contentW = best.width + 2 * outline, contentH = best.height + 2 * outline;
    out.size = Vec2(contentW, contentH) / pixelScale;
    const float boxW = box.x > 0 ? box.x * pixelScale : contentW;
    const float boxH = box.y > 0 ? box.y * pixelScale : contentH;
    // The text's upper edge, measured from the box's bottom: in a box of 80, centred content of 40
    // gives 60, and content of 100 gives 90, spilling 10 at each end.
    const float top = style.valign == TextVAlign::Top      ? boxH
                      : style.valign == TextVAlign::Bottom ? contentH
                                                           : (boxH + contentH) * 0.5f;
    std::vector<PlacedGlyph> fills;
    float baseline = top - outline - best.metrics.ascender;
    out.rightToLeft = !best.lines.empty() && best.lines.front().rtl;
    for (const Line& line : best.lines) {
        const float lineW = line.width + 2 * outline;
        // The two reasons to mirror are joined with "or", so a right-to-left line in a
        // right-to-left row is flipped once, not flipped back.
        const TextAlign align = Mirrored(style.align, line.rtl || style.alignRightToLeft);
        const float left = align == TextAlign::Left    ? 0
                           : align == TextAlign::Right ? boxW - lineW
                                                       : (boxW - lineW) * 0.5f;
        PlaceLine(text, line, {left + outline, baseline}, px, outline, style, pixelScale, out, fills);
        baseline -= best.lineHeight;
    }
    // Appended after the outlines of all lines, so that one line's outline cannot cover a
    // neighbour's letters.
    out.glyphs.insert(out.glyphs.end(), fills.begin(), fills.end());
    return out;
}

} // namespace zb
