/*
 * Draws news and profile pictures by adding shapes to an Svg and returning its finished text.
 * Shapes added later cover earlier ones, so the order of the calls is the depth of the scene:
 * background first, snacks and karts towards the end. Nothing here is random: variety comes from a
 * hash of the name or id, so the same input gives the same picture.
 */
#include "server/pictures/Pictures.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "server/pictures/Snacks.h"
#include "server/pictures/Svg.h"

namespace zb::server::pictures {

namespace {

constexpr std::string_view kCocoa = "#4A2C20", kCream = "#FFF4DC", kTomato = "#F2543D", kMint = "#3CC49A",
                           kSunflower = "#FFC533", kSky = "#4FB4F0", kPlum = "#6B4A9E";
constexpr std::string_view kBright[] = {kTomato, kMint, kSunflower, kSky, kPlum};

// Spreads a text over 32 bits, wrapping on overflow. Any change here gives existing names and ids
// other colours and snacks. Reading bytes as unsigned keeps non-ASCII text independent of the
// platform's char.
unsigned Hash(std::string_view text)
{
    unsigned sum = 2166136261u;
    for (unsigned char c : text)
        sum = (sum ^ c) * 16777619u;
    return sum;
}

/// Rays of alternating width from (cx, cy) out past the picture's edges.
void Sunburst(Svg& svg, double cx, double cy, double reach, int rays, std::string_view colour, double opacity)
{
    for (int i = 0; i < rays; ++i) {
        // A ray fills half of its share of the circle: with 18 rays the step is 20 degrees, 10 of
        // ray and 10 of gap.
        const double a0 = 2 * std::numbers::pi * i / rays, a1 = a0 + std::numbers::pi / rays;
        svg.Polygon({{cx, cy},
                     {cx + std::cos(a0) * reach, cy + std::sin(a0) * reach},
                     {cx + std::cos(a1) * reach, cy + std::sin(a1) * reach}},
                    {colour, "", 0, opacity});
    }
}

/// Small tilted paper bits in the bright colours, placed by `seed`.
void Confetti(Svg& svg, unsigned seed, int count, double width, double height)
{
    for (int i = 0; i < count; ++i) {
        // One step of a linear congruential generator. The lowest bits of such a generator repeat
        // quickly, so the position is taken from bit 8 upwards.
        seed = seed * 1103515245u + 12345u;
        const double x = double((seed >> 8) % 1000) / 1000 * width;
        seed = seed * 1103515245u + 12345u;
        // Keeps the bits in the upper 55 percent: above 148.5 in a picture 270 high.
        const double y = double((seed >> 8) % 1000) / 1000 * height * 0.55;
        // The tilts run 0, 37, 74, 111, 148 and then 5, so neighbours do not line up.
        svg.BeginGroup("translate(" + Svg::Num(x) + "," + Svg::Num(y) + ") rotate(" + std::to_string(i * 37 % 180) +
                       ")");
        svg.Rect(-6, -3, 12, 6, 2, {kBright[i % 5]});
        svg.EndGroup();
    }
}

/// Triangle flags on a string that sags across the top.
void Bunting(Svg& svg, double width)
{
    svg.Path("M0,18 Q" + Svg::Num(width / 2) + ",70 " + Svg::Num(width) + ",18", {"none", kCocoa, 3});
    const int flags = 11;
    for (int i = 0; i < flags; ++i) {
        // A flag takes the middle 70 percent of its eleventh of the width, which leaves a gap on
        // both sides.
        const double t0 = (i + 0.15) / flags, t1 = (i + 0.85) / flags;
        // The height of the curve drawn above, with ends at 18 and control point at 70: at t = 0.5
        // it is 18 + 26 = 44. Both must change together, or the flags leave the string. The
        // control point lies at half the width, so x is simply t times the width.
        auto sag = [&](double t) { return 18 + 2 * (1 - t) * t * 52; };
        const double xm = (t0 + t1) / 2 * width;
        svg.Polygon({{t0 * width, sag(t0)}, {t1 * width, sag(t1)}, {xm, sag((t0 + t1) / 2) + 30}},
                    {kBright[i % 5], kCocoa, 2.5});
    }
}

/// The checked cloth of the diner's table, from `top` down.
void Tablecloth(Svg& svg, double top, double width, double height)
{
    svg.Rect(0, top, width, height - top, 0, {kCream});
    const double cell = 30;
    // The last row may run past the bottom: 70 units of cloth take three rows of 30, and the
    // picture's edge cuts off the rest.
    for (int row = 0; row * cell < height - top; ++row)
        for (int col = 0; col * cell < width; ++col)
            if ((row + col) % 2 == 0)
                svg.Rect(col * cell, top + row * cell, cell, cell, 0, {kTomato, "", 0, 0.85});
    svg.Rect(0, top - 4, width, 8, 0, {kCocoa});
}

std::string Welcome()
{
    Svg svg(kNewsWidth, kNewsHeight);
    svg.Rect(0, 0, kNewsWidth, kNewsHeight, 0, {"#FFE7A8"});
    // The farthest corner is about 335 away from this centre, so a reach of 520 hides the ends of
    // the rays.
    Sunburst(svg, kNewsWidth / 2.0, 150, 520, 18, kSunflower, 0.55);
    Tablecloth(svg, 200, kNewsWidth, kNewsHeight);
    Bunting(svg, kNewsWidth);
    Confetti(svg, 7, 26, kNewsWidth, kNewsHeight);
    DrawSnack(svg, SnackForWord("Bun", 0), 150, 165, 52, -8);
    DrawSnack(svg, SnackForWord("Berry", 0), 300, 150, 64, 0);
    DrawSnack(svg, SnackForWord("Dough", 0), 450, 165, 52, 8);
    return svg.Finish();
}

/// A toy kart seen from the side, facing right, with a snack in its seat.
void Kart(Svg& svg, double x, double y, std::string_view colour, int snack)
{
    // Drawn before the body, which covers whatever part of the snack reaches down to it.
    DrawSnack(svg, snack, x + 6, y - 48, 34, 6);
    svg.Path("M" + Svg::Num(x - 70) + "," + Svg::Num(y - 20) + " L" + Svg::Num(x + 50) + "," + Svg::Num(y - 24) + " Q" +
                 Svg::Num(x + 78) + "," + Svg::Num(y - 18) + " " + Svg::Num(x + 74) + "," + Svg::Num(y + 2) + " L" +
                 Svg::Num(x - 70) + "," + Svg::Num(y + 6) + " Z",
             {colour, kCocoa, 4});
    svg.Rect(x - 40, y - 18, 60, 7, 3, {kCream});
    for (double wx : {x - 46, x + 44}) {
        svg.Circle(wx, y + 8, 17, {kCocoa});
        svg.Circle(wx, y + 8, 7, {kCream});
    }
    // Speed lines behind the kart: they end at x - 95, short of its rear at x - 70.
    for (double dy : {-30.0, -12.0, 4.0})
        svg.Path("M" + Svg::Num(x - 150) + "," + Svg::Num(y + dy) + " L" + Svg::Num(x - 95) + "," + Svg::Num(y + dy),
                 {"none", "#FFFFFF", 5, 0.9});
}

std::string Race()
{
    Svg svg(kNewsWidth, kNewsHeight);
    svg.Rect(0, 0, kNewsWidth, kNewsHeight, 0, {kSky});
    svg.Circle(520, 52, 30, {kSunflower, "", 0, 1});
    svg.Path("M0,150 Q120,80 260,140 Q390,70 600,130 L600,270 L0,270 Z", {kMint, kCocoa, 3});
    // The track with its kerbs.
    svg.Rect(0, 168, kNewsWidth, 102, 0, {"#8A7060"});
    for (int i = 0; i * 40 < kNewsWidth; ++i) {
        // The two kerbs swap colours, so a red block above faces a white one below.
        svg.Rect(i * 40, 160, 40, 12, 0, {i % 2 ? "#FFFFFF" : kTomato});
        svg.Rect(i * 40, 256, 40, 14, 0, {i % 2 ? kTomato : "#FFFFFF"});
    }
    for (int i = 0; i * 70 < kNewsWidth; ++i)
        svg.Rect(i * 70 + 10, 212, 36, 6, 3, {kCream, "", 0, 0.7});
    // The chequered line and its banner.
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 2; ++col)
            svg.Rect(470 + col * 12, 172 + row * 11, 12, 11, 0, {(row + col) % 2 ? "#FFFFFF" : kCocoa});
    for (double px : {462.0, 500.0})
        svg.Rect(px - 4, 40, 8, 128, 3, {kCream, kCocoa, 3});
    // Six by two squares of 14 make 84 by 28, the size of the frame drawn around them next.
    for (int col = 0; col < 6; ++col)
        for (int row = 0; row < 2; ++row)
            svg.Rect(440 + col * 14, 30 + row * 14, 14, 14, 0, {(row + col) % 2 ? "#FFFFFF" : kCocoa});
    svg.Rect(440, 30, 84, 28, 3, {"none", kCocoa, 3});
    // The kart higher up is farther away, so it is drawn first and the nearer one may overlap it.
    Kart(svg, 330, 214, kPlum, SnackForWord("Melon", 0));
    Kart(svg, 180, 246, kTomato, SnackForWord("Cake", 0));
    return svg.Finish();
}

std::string Party(const std::string& name)
{
    const unsigned seed = Hash(name);
    Svg svg(kNewsWidth, kNewsHeight);
    svg.Rect(0, 0, kNewsWidth, kNewsHeight, 0, {kCream});
    Sunburst(svg, kNewsWidth / 2.0, 140, 520, 16, kBright[seed % 5], 0.35);
    Tablecloth(svg, 215, kNewsWidth, kNewsHeight);
    Confetti(svg, seed, 30, kNewsWidth, kNewsHeight);
    // The shift leaves 28 bits, so the cast to int cannot turn negative.
    DrawSnack(svg, int(seed >> 4), kNewsWidth / 2.0, 140, 70, 0);
    return svg.Finish();
}

} // namespace

std::string NewsPicture(const std::string& name)
{
    if (name == "news_welcome.svg")
        return Welcome();
    if (name == "news_race.svg")
        return Race();
    // Any other name gets a picture too, so there is no failure to report.
    return Party(name);
}

std::string ProfilePicture(const std::string& id, const std::string& name)
{
    const unsigned seed = Hash(id);
    const double c = kProfileSide / 2.0;
    Svg svg(kProfileSide, kProfileSide);
    svg.Circle(c, c, c, {kBright[seed % 5]});
    Sunburst(svg, c, c, c, 12, "#FFFFFF", 0.22); // rays end inside the round picture
    // Without a space, find returns npos and substr keeps the whole name; "Melon Rider" gives
    // "Melon".
    const std::string word = name.substr(0, name.find(' '));
    DrawSnack(svg, SnackForWord(word, seed >> 3), c, c + 6, 36, 0);
    return svg.Finish();
}

} // namespace zb::server::pictures
