/*
 * Renders sample texts in several scripts, with icons, colour tags and an outline, into one
 * picture and saves it for people to look at. Each sample is laid out by the shared cache, and its
 * glyphs are then blended from the atlas onto the canvas, row by row from the top down. The
 * automatic checks are few: the listed samples yield glyphs, and the picture can be saved.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zb {
namespace {

/// Draws a layout's glyphs from the atlas onto `canvas`, the box's bottom-left corner at `origin`
/// (pixels from the canvas's bottom-left corner), blending each tinted picture over what is there.
void Draw(Image& canvas, const TextLayoutResult& layout, Vec2 origin)
{
    for (const PlacedGlyph& g : layout.glyphs) {
        const Image& atlas = g.region.texture->Pixels();
        const int left = int(std::lround(origin.x + g.rect.x));
        // Layout y grows upwards and canvas rows downwards: on a canvas 532 high, an upper edge at
        // 458 + 50 lands in row 24.
        const int top = canvas.Height() - int(std::lround(origin.y + g.rect.yMax()));
        for (int y = 0; y < g.region.h; ++y)
            for (int x = 0; x < g.region.w; ++x) {
                const int cx = left + x, cy = top + y;
                if (cx < 0 || cy < 0 || cx >= canvas.Width() || cy >= canvas.Height())
                    continue;
                const uint8_t* src = atlas.Row(g.region.y + y) + 4 * (g.region.x + x);
                uint8_t* dst = canvas.Row(cy) + 4 * cx;
                // Coverage from the picture times the tint's own alpha, so a half-transparent
                // colour also weakens solid pixels.
                const float a = float(src[3]) / 255.0f * g.color.a;
                const float tint[3] = {g.color.r, g.color.g, g.color.b};
                for (int c = 0; c < 3; ++c)
                    dst[c] = uint8_t(std::lround(float(src[c]) * tint[c] * a + float(dst[c]) * (1 - a)));
                dst[3] = 255;
            }
    }
}

TEST(TextSamples, RenderedSamplesAreSavedForInspection)
{
    const char* samples[] = {
        "Merge and race your runners!",
        "\xC2\xA1Hola! A\xC3\xB1o nuevo, se\xC3\xB1or",
        "السعر 250 ذهب",
        "合并你的跑者，赢得比赛。",
        "合併你的跑者，贏得比賽。",
        "Coins \xF0\x9F\x98\x80 \xF0\x9F\x8F\x86 \xF0\x9F\x8D\xA9",
        "<color=#F2543D>Tomato</color> <color=#3CC49A>mint</color> <color=#FFC533>sunflower</color>",
    };
    const Vec2 box{680, 64};
    // Seven samples and the outlined line make eight rows of 64, plus 20 for margins: 532.
    Image canvas(720, int(box.y) * (std::size(samples) + 1) + 20, Color::Hex(0xFFF4DC));
    TextStyle style;
    style.color = Color::Hex(0x4A2C20);
    style.size = 40;
    style.align = TextAlign::Left;
    // The first box starts at 532 - 10 - 64 = 458. Seven steps of 64 bring y to 10 for the
    // outlined line, which leaves the same margin below as above.
    float y = float(canvas.Height()) - 10 - box.y;
    for (const char* sample : samples) {
        const auto layout = TextLayoutCache::Get().Layout(sample, style, box);
        EXPECT_FALSE(layout->glyphs.empty()) << sample;
        Draw(canvas, *layout, {20, y});
        y -= box.y;
    }
    TextStyle outlined = style;
    outlined.color = Color::Hex(0xFFC533);
    outlined.outlineWidth = 3;
    outlined.outlineColor = Color::Hex(0x4A2C20);
    Draw(canvas, *TextLayoutCache::Get().Layout("Outlined 1,250 coins", outlined, box), {20, y});
    EXPECT_TRUE(canvas.SavePng("text_samples.png"));
}

} // namespace
} // namespace zb
