/*
 * Checks text layout by looking at the placed glyphs: order in mixed directions, wrapping,
 * shrinking, colours, outlines, alignment and caching. Most tests go through one shared cache, and
 * they recognise a glyph by its place in the atlas, laying the expected character out alone in the
 * same style and comparing the two places. Other tests measure rectangles, which are in points
 * with y growing upwards. The outline tests go further and compose the atlas pictures into pixels
 * to measure coverage.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zb {
namespace {

using Layout = std::shared_ptr<const TextLayoutResult>;

// Uses the shared cache at its default pixel scale. The default box of zero size does not force a
// wrap: the three-word Arabic price stays on one line in it.
Layout Lay(const std::string& text, TextStyle style = {}, Vec2 box = {0, 0})
{
    return TextLayoutCache::Get().Layout(text, style, box);
}

/// Glyph pictures are cached, so the same glyph at the same size has the same atlas place.
std::pair<int, int> Place(const PlacedGlyph& g)
{
    return {g.region.x, g.region.y};
}

// Puts glyphs in the order the eye meets them, whatever order the layout stores them in. Equal x
// falls back to y, so stacked marks have a fixed order too.
void SortByX(std::vector<PlacedGlyph>& glyphs)
{
    std::sort(glyphs.begin(), glyphs.end(),
              [](auto& a, auto& b) { return std::pair{a.rect.x, a.rect.y} < std::pair{b.rect.x, b.rect.y}; });
}

/// The glyph pictures of a layout from left to right.
std::vector<std::pair<int, int>> LeftToRight(const Layout& layout)
{
    // A copy, because the layout is const and shared with the cache.
    std::vector<PlacedGlyph> glyphs = layout->glyphs;
    SortByX(glyphs);
    std::vector<std::pair<int, int>> places;
    for (const PlacedGlyph& g : glyphs)
        places.push_back(Place(g));
    return places;
}

/// Rows of glyphs, top first, each from left to right.
std::vector<std::vector<PlacedGlyph>> Lines(const Layout& layout)
{
    std::vector<PlacedGlyph> glyphs = layout->glyphs;
    SortByX(glyphs);
    std::vector<std::pair<float, std::vector<PlacedGlyph>>> rows;
    // The average height of a line, good enough to tell rows apart because the lines of one layout
    // share a style.
    const float lineHeight = layout->size.y / float(layout->lineCount);
    for (const PlacedGlyph& g : glyphs) {
        const float middle = g.rect.y + g.rect.h * 0.5f;
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](auto& r) { return std::abs(r.first - middle) < lineHeight * 0.5f; });
        if (row == rows.end())
            rows.push_back({middle, {g}});
        else
            row->second.push_back(g);
    }
    // y grows upwards, so the greatest middle is the top row.
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<std::vector<PlacedGlyph>> lines;
    for (auto& r : rows)
        lines.push_back(r.second);
    return lines;
}

// Checks the pictures themselves, not just the reported size, with half a point of slack on each
// side.
void ExpectInside(const Layout& layout, Vec2 box)
{
    for (const PlacedGlyph& g : layout->glyphs) {
        EXPECT_GE(g.rect.x, -0.5f);
        EXPECT_LE(g.rect.xMax(), box.x + 0.5f);
        EXPECT_GE(g.rect.y, -0.5f);
        EXPECT_LE(g.rect.yMax(), box.y + 0.5f);
    }
}

TEST(TextLayout, ArabicWithDigitsKeepsDigitsLeftToRight)
{
    const std::string price = "السعر 250 ذهب";
    const Layout whole = Lay(price);
    // A right-to-left paragraph: the last word on the left, the first on the right, and the
    // number between them reading 2, 5, 0 from left to right.
    std::vector<std::pair<int, int>> expected = LeftToRight(Lay("ذهب"));
    // Each digit is laid out alone in the same default style, so its picture has the same atlas
    // place as in the whole text. Nothing is added for the spaces, so a layout that emitted glyphs
    // for them would fail the comparison.
    for (const char* digit : {"2", "5", "0"})
        expected.push_back(Place(Lay(digit)->glyphs.at(0)));
    for (auto place : LeftToRight(Lay("السعر")))
        expected.push_back(place);
    EXPECT_EQ(LeftToRight(whole), expected);
    // Inside a word the letters run right to left: its first letter is rightmost.
    EXPECT_EQ(LeftToRight(Lay("السعر")).back(), Place(Lay("ا")->glyphs.at(0)));
    EXPECT_EQ(whole->lineCount, 1);
}

TEST(TextLayout, ChineseWrapsBetweenCharactersButNotBeforeClosingPunctuation)
{
    TextStyle style;
    style.size = 20;
    style.align = TextAlign::Left;
    // Three characters fit a line; the full stop may not start one, so 三 moves down with it.
    const Vec2 box{61, 200};
    const Layout layout = Lay("一二三。四五六", style, box);
    ASSERT_EQ(layout->lineCount, 3);
    // The seven characters fall as 一二, 三。四 and 五六: moving 三 down leaves the first line one short
    // of the three that fit.
    const auto lines = Lines(layout);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[1].size(), 3u);
    EXPECT_EQ(lines[2].size(), 2u);
    EXPECT_EQ(Place(lines[1][0]), Place(Lay("三", style)->glyphs.at(0)));
    ExpectInside(layout, box);
}

TEST(TextLayout, LongWordBreaksAtACharacter)
{
    TextStyle style;
    style.size = 20;
    const Vec2 box{60, 400};
    const Layout layout = Lay("supercalifragilistic", style, box);
    // The word offers no ordinary break, so it has to be split between letters. The box is 400
    // high, leaving room for the extra lines, hence no overflow.
    EXPECT_GT(layout->lineCount, 2);
    EXPECT_FALSE(layout->overflows);
    ExpectInside(layout, box);
}

TEST(TextLayout, LineSpacingAndPixelScale)
{
    TextStyle style;
    // Measures the distance between two lines that hold the same letter: the pictures have equal
    // shape, so the difference of their lower edges equals that of the baselines. The first glyph
    // is on the upper line, which makes the result positive.
    const auto baselineGap = [&](float spacing, float pixelScale) {
        style.lineSpacing = spacing;
        const auto layout = TextLayoutCache::Get().Layout("x\nx", style, {200, 200}, pixelScale);
        EXPECT_EQ(layout->lineCount, 2);
        return layout->glyphs.at(0).rect.y - layout->glyphs.at(1).rect.y;
    };
    const float single = baselineGap(1, 1);
    EXPECT_NEAR(baselineGap(2, 1), 2 * single, 1);
    // Twice the pixels, the same places in points, pictures of twice the size.
    EXPECT_NEAR(baselineGap(1, 2), single, 1);
    // The lambda writes its spacing into the shared style, so the value is set again here and does
    // not depend on the last call.
    style.lineSpacing = 1;
    const auto sharp = TextLayoutCache::Get().Layout("x", style, {200, 200}, 2);
    const auto plain = TextLayoutCache::Get().Layout("x", style, {200, 200}, 1);
    EXPECT_NEAR(sharp->glyphs.at(0).rect.x, plain->glyphs.at(0).rect.x, 1);
    // The region is measured in atlas pixels and the rect in points, so a pixel scale of 2 doubles
    // the first and leaves the second alone. Rounding to whole pixels needs the slack of 2.
    EXPECT_NEAR(float(sharp->glyphs.at(0).region.w), 2 * float(plain->glyphs.at(0).region.w), 2);
}

TEST(TextLayout, TabReachesTheNextStop)
{
    TextStyle style;
    style.align = TextAlign::Left;
    // The left edge of the last picture, not of the pen position; the small gap between the two is
    // why the checks against a stop allow 3 points.
    const auto xOfLast = [&](const std::string& text) { return Lay(text, style)->glyphs.back().rect.x; };
    // Stops every two ems: 64 points at size 32, whatever comes before the tab on its way there.
    EXPECT_NEAR(xOfLast("a\tb"), 64, 3);
    EXPECT_FLOAT_EQ(xOfLast("a\tb"), xOfLast("ab\tb"));
    // Six letters at size 32 already pass the stop at 64, so the tab goes on to the next, 128.
    EXPECT_NEAR(xOfLast("abcdef\tb"), 128, 3);
}

TEST(TextLayout, ShrinkToFitLandsInsideTheBoxOrSaysItOverflows)
{
    struct Case {
        std::string text;
        Vec2 box;
        bool wrap;
        bool overflows;
    };
    const Case cases[] = {
        {"Buy three runners and merge them on the track", {200, 80}, true, false},
        {"Collect", {60, 40}, false, false},
        {"A very long label that cannot fit in a tiny box at any allowed size", {40, 20}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle style;
        style.size = 40;
        style.minSize = 10;
        style.wrap = c.wrap;
        style.shrinkToFit = true;
        const Layout layout = Lay(c.text, style, c.box);
        EXPECT_EQ(layout->overflows, c.overflows);
        if (c.overflows) {
            // When even the smallest size is too big, the size stays at minSize and the flag
            // reports it. The box checks below cannot hold then.
            EXPECT_FLOAT_EQ(layout->fontSize, 10);
            continue;
        }
        // Strictly smaller: the fitting cases are too big for their boxes at 40, so an unchanged
        // size would mean that no shrinking took place.
        EXPECT_LT(layout->fontSize, 40);
        EXPECT_GE(layout->fontSize, 10);
        EXPECT_LE(layout->size.x, c.box.x + 0.5f);
        EXPECT_LE(layout->size.y, c.box.y + 0.5f);
        ExpectInside(layout, c.box);
    }
}

TEST(TextLayout, ColourTagsColourWhatTheyEncloseAndTakeNoRoom)
{
    // Green's alpha is written as 128/255 because the tag gives it as the byte 80 in hexadecimal.
    const Color white{1, 1, 1, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 128.0f / 255.0f}, blue{0, 0, 1, 1};
    struct Case {
        std::string rich, plain;
        std::vector<Color> colors;
    };
    // One colour per glyph. A closing tag returns to the enclosing colour, so z is green again
    // after the blue y. An unknown tag or a malformed colour stays visible as text: "<b>x</b>"
    // draws 8 glyphs and "<color=#12>x</color>" 20.
    const Case cases[] = {
        {"a<color=#FF0000>b</color>c", "abc", {white, red, white}},
        {"<color=#00FF0080>x<color=#0000ff>y</color>z</color>", "xyz", {green, blue, green}},
        {"<b>x</b>", "<b>x</b>", std::vector<Color>(8, white)},
        {"<color=#12>x</color>", "<color=#12>x</color>", std::vector<Color>(20, white)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rich);
        const Layout rich = Lay(c.rich);
        const Layout plain = Lay(c.plain);
        ASSERT_EQ(rich->glyphs.size(), c.colors.size());
        ASSERT_EQ(plain->glyphs.size(), c.colors.size());
        for (size_t i = 0; i < c.colors.size(); ++i) {
            EXPECT_EQ(rich->glyphs[i].color, c.colors[i]) << i;
            // Equal rectangles show that a tag leaves no gap and does not shift the glyphs after
            // it.
            EXPECT_EQ(rich->glyphs[i].rect, plain->glyphs[i].rect) << i;
        }
    }
}

TEST(TextLayout, OutlinesComeFirstAndSurroundTheFill)
{
    TextStyle style;
    style.outlineWidth = 3;
    style.outlineColor = Color::Hex(0x4A2C20);
    const Layout layout = Lay("Go", style);
    // Two letters give four glyphs: outlines at 0 and 1, fills at 2 and 3, so outline i belongs to
    // fill i + 2. With all outlines first, a letter's outline cannot cover its neighbour's fill.
    ASSERT_EQ(layout->glyphs.size(), 4u);
    for (size_t i = 0; i < 2; ++i) {
        const PlacedGlyph &outline = layout->glyphs[i], &fill = layout->glyphs[i + 2];
        EXPECT_EQ(outline.color, style.outlineColor);
        EXPECT_EQ(fill.color, style.color);
        EXPECT_LT(outline.rect.x, fill.rect.x);
        EXPECT_GT(outline.rect.xMax(), fill.rect.xMax());
        EXPECT_GT(outline.rect.yMax(), fill.rect.yMax());
    }
}

/// A layout's fill and outline coverage (0 to 1) per pixel, composed from the glyphs' atlas
/// pictures as the renderer draws them (pixel scale 1), rows from the top.
struct Composed {
    // Must stay declared before the two buffers: members are initialised in order of declaration,
    // and the buffers take their size from w * h.
    int w = 0, h = 0;
    std::vector<float> fill, outline;

    explicit Composed(const Layout& layout)
        : w(int(std::ceil(layout->size.x)) + 2),
          h(int(std::ceil(layout->size.y)) + 2),
          fill(size_t(w * h), 0),
          outline(size_t(w * h), 0)
    {
        // Holds only for a style with an outline; without one, the first half of the fills would
        // be taken for outlines.
        const size_t outlines = layout->glyphs.size() / 2; // outlines first, then as many fills
        for (size_t i = 0; i < layout->glyphs.size(); ++i) {
            const PlacedGlyph& g = layout->glyphs[i];
            const Image& atlas = g.region.texture->Pixels();
            auto& into = i < outlines ? outline : fill;
            // Turns y upwards into rows counted from the top: with h 50 and an upper edge at 40,
            // the picture starts in row 9.
            const int left = int(std::lround(g.rect.x)), top = h - 1 - int(std::lround(g.rect.yMax()));
            for (int y = 0; y < g.region.h; ++y)
                for (int x = 0; x < g.region.w; ++x) {
                    const int px = left + x, py = top + y;
                    // An outline can reach past the layout's size, so pixels outside the buffer
                    // are dropped.
                    if (px >= 0 && py >= 0 && px < w && py < h) {
                        float& cell = into[size_t(py * w + px)];
                        // Byte 3 of a pixel is its alpha, the coverage. Taking the greater value
                        // instead of the sum keeps overlapping pictures within 0 to 1.
                        cell = std::max(cell, float(atlas.Row(g.region.y + y)[4 * (g.region.x + x) + 3]) / 255);
                    }
                }
        }
    }

    // Places outside count as empty, so RingCover can look around pixels at the edge without
    // checks of its own.
    float Fill(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h ? fill[size_t(y * w + x)] : 0; }

    /// Of the pixels within `reach` of a filled one and not filled themselves, the share that the
    /// outline covers solidly.
    double RingCover(int reach) const
    {
        int ring = 0, covered = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool near = false;
                // Searches a disc, not a square: with reach 2 the offset (2,0) counts, but (2,1)
                // does not, as 5 is more than 4. The search stops at the first filled pixel.
                for (int dy = -reach; dy <= reach && !near; ++dy)
                    for (int dx = -reach; dx <= reach && !near; ++dx)
                        near = dx * dx + dy * dy <= reach * reach && Fill(x + dx, y + dy) > 0.5f;
                // The two thresholds leave out soft edges: a pixel with fill 0.3 is too full to
                // belong to the ring and too faint to create one around it.
                if (Fill(x, y) <= 0.1f && near) {
                    ++ring;
                    covered += outline[size_t(y * w + x)] > 0.6f ? 1 : 0;
                }
            }
        // Without a ring the answer is 0, so an empty picture fails the test's lower bound instead
        // of dividing by zero.
        return ring ? double(covered) / ring : 0;
    }

    /// The outline's area where it shows beside the fill's area: near 1 for bold letters under a
    /// 3-pixel outline, far above it where thin strokes drown in the outline.
    double OutlineToFill() const
    {
        double f = 0, o = 0;
        for (size_t i = 0; i < fill.size(); ++i) {
            f += fill[i];
            // Only the part not hidden by the fill counts: full outline under a fill of 0.75 adds
            // 0.25.
            o += outline[i] * (1 - fill[i]);
        }
        return o / f;
    }
};

TEST(TextLayout, TitlesInEveryScriptCarryTheOutlineAsLatinOnesDo)
{
    TextStyle style;
    style.font = "display";
    style.size = 44;
    style.outlineWidth = 3;
    style.outlineColor = Color::Hex(0x4A2C20);
    // The Latin title sets the measure for the other scripts. If it gives 1.0, the others must lie
    // between 0.5 and 1.25, so a change of font or outline width moves the bounds along with it.
    const double latin = Composed(Lay("Settings", style)).OutlineToFill();
    for (const char* title : {"Settings", "الإعدادات", "设置", "聯繫客服", "联系客服"}) {
        const Composed composed(Lay(title, style));
        // Reach 2 under an outline of 3 stays a pixel away from its soft outer edge, so nearly all
        // of the ring should be solid.
        EXPECT_GT(composed.RingCover(2), 0.97) << title;
        EXPECT_LT(composed.OutlineToFill(), 1.25 * latin) << title << ": the strokes drown in the outline";
        EXPECT_GT(composed.OutlineToFill(), 0.5 * latin) << title << ": the strokes fill the outline";
    }
}

TEST(TextLayout, AlignmentMirrorsForRightToLeft)
{
    struct Case {
        std::string text;
        TextAlign align;
        bool atRight;
    };
    // Left and Right are meant as for left-to-right text and swap sides for Arabic, so Left puts
    // the Arabic word at the right edge.
    const Case cases[] = {
        {"Coins", TextAlign::Left, false},
        {"Coins", TextAlign::Right, true},
        {"ذهب", TextAlign::Left, true},
        {"ذهب", TextAlign::Right, false},
    };
    const Vec2 box{400, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle style;
        style.align = c.align;
        const Layout layout = Lay(c.text, style, box);
        // Both start at the opposite extreme, so the first glyph replaces them. In a box 400 wide,
        // an edge counts as reached when the text comes within 20 points of it.
        float left = box.x, right = 0;
        for (const PlacedGlyph& g : layout->glyphs) {
            left = std::min(left, g.rect.x);
            right = std::max(right, g.rect.xMax());
        }
        EXPECT_EQ(right > box.x - 20, c.atRight);
        EXPECT_EQ(left < 20, !c.atRight);
    }
}

TEST(TextLayout, InvalidUtf8DrawsAReplacementGlyph)
{
    const Layout replacement = Lay("\xEF\xBF\xBD");
    ASSERT_EQ(replacement->glyphs.size(), 1u);
    // The literal is split because a b straight after \xFF would be read as another hexadecimal
    // digit of the escape.
    const Layout broken = Lay("a\xFF"
                              "b");
    ASSERT_EQ(broken->glyphs.size(), 3u);
    EXPECT_EQ(Place(broken->glyphs[1]), Place(replacement->glyphs[0]));
}

TEST(TextLayout, CountsTheCharactersThatNoFaceHas)
{
    // The last case puts two characters without a glyph among plain letters, and both are counted.
    struct Case {
        const char* text;
        int missing;
    };
    // Cuneiform is in none of the game's faces; line breaks, tabs and joiners draw nothing.
    for (const Case c :
         {Case{"Plates \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xE4\xBD\xA0\xE5\xA5\xBD", 0}, Case{"a\nb\tc", 0},
          Case{"\xF0\x9F\x8E\x9F\xEF\xB8\x8F", 0}, Case{"x\xF0\x92\x80\x80y\xF0\x92\x80\x81", 2}})
        EXPECT_EQ(Lay(c.text)->missingGlyphs, c.missing) << c.text;
}

TEST(TextLayout, ColourIconsKeepTheirColours)
{
    const Layout layout = Lay("\xF0\x9F\x98\x80"); // grinning face
    ASSERT_EQ(layout->glyphs.size(), 1u);
    // White is the neutral tint: multiplied with the picture's own colours it changes nothing.
    EXPECT_EQ(layout->glyphs[0].color, (Color{1, 1, 1, 1}));
    // The bounds lie around the default size of 32, so an icon drawn at its font's native picture
    // size would fall outside.
    EXPECT_GT(layout->glyphs[0].rect.w, 20);
    EXPECT_LT(layout->glyphs[0].rect.w, 48);
}

TEST(TextLayout, UnchangedTextIsLaidOutOnce)
{
    TextLayoutCache& cache = TextLayoutCache::Get();
    const Vec2 box{300, 100};
    const Layout first = cache.Layout("Cached مرحبا", {}, box);
    // Read after the first layout, because the shared cache has already counted the work of
    // earlier tests.
    const uint64_t computed = cache.LayoutsComputed();
    // Compares shared pointers, so the cache must hand back the very same result, not an equal
    // one.
    EXPECT_EQ(cache.Layout("Cached مرحبا", {}, box), first);
    EXPECT_EQ(cache.Layout("Cached مرحبا", {}, box), first);
    EXPECT_EQ(cache.LayoutsComputed(), computed);
    // The box is part of what identifies a layout: one point wider and it is computed anew.
    cache.Layout("Cached مرحبا", {}, {301, 100});
    EXPECT_EQ(cache.LayoutsComputed(), computed + 1);
}

TEST(TextLayout, MissingFontFileIsNamed)
{
    // A cache of its own, so that the bad font path does not reach the shared one used by the
    // other tests.
    TextLayoutCache cache;
    FontFiles files;
    files.fallbacks[1] = "/nowhere/Missing-Font.ttc";
    cache.SetFontFiles(files);
    try {
        // The path is accepted by SetFontFiles, outside the try, and the error comes with the
        // first layout. The missing file is a fallback, yet a plain "x" is enough to report it.
        cache.Layout("x", {}, {100, 100});
        FAIL() << "no FontError";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("/nowhere/Missing-Font.ttc"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace zb
