/*
 * Turns a number and a place into SVG shapes for one cartoon snack. A row of the constant table
 * picks the body, pattern, topping and colours, and DrawSnack hands that row to four helpers that
 * append to the same Svg. SVG paints in document order, so the call order is the stacking order:
 * body, pattern, topping, then face. The helpers work around (0, 0) in multiples of the radius
 * `r`, and the group opened by DrawSnack moves and tilts the result into place.
 */
#include "server/pictures/Snacks.h"

#include <array>
#include <cmath>
#include <string>

namespace zb::server::pictures {

namespace {

constexpr std::string_view kCocoa = "#4A2C20";

// DrawBody gives Dome, Shell and Blob to BodyPath through its default branch. A new body without a
// case of its own would end up there too and get an empty path.
enum class Body { Round, Dome, Ring, Tall, Square, Shell, Blob, Wrapped };
enum class Pattern { None, Seeds, Stripes, Grid, Chips, Sprinkles, Spot };
enum class Topping { None, Leaf, Cherry, Sprout, Lettuce, Noodles };

// `tone` is the lit colour and `shade` the darker one beneath it. `detail` colours the pattern and
// the ends of a Wrapped body, but Sprinkles use their own colours. A row's index in the table is
// its `kind`, so inserting or reordering rows changes what stored numbers and seeds draw.
struct Snack {
    std::string_view word;
    Body body;
    std::string_view tone, shade, detail;
    Pattern pattern;
    Topping topping;
};

// One row a snack; the words are the first words of the rivals' names.
constexpr std::array<Snack, 15> kSnacks{{
    {"Berry", Body::Round, "#E8435A", "#B8263F", "#FFE066", Pattern::Seeds, Topping::Leaf},
    {"Bun", Body::Dome, "#E9A23B", "#C07A22", "#FFF8EC", Pattern::Seeds, Topping::None},
    {"Dough", Body::Ring, "#FF7FB0", "#E2A866", "#FFFFFF", Pattern::Sprinkles, Topping::None},
    {"Melon", Body::Round, "#7CC95B", "#4E9A36", "#2E7A2E", Pattern::Stripes, Topping::None},
    {"Cake", Body::Square, "#FFF0E0", "#F7C9D4", "#FF7FB0", Pattern::Stripes, Topping::Cherry},
    {"Pickle", Body::Tall, "#8DBF4A", "#5E8F2A", "#B9E07A", Pattern::Seeds, Topping::None},
    {"Taco", Body::Shell, "#F2C14E", "#D39A2A", "#F2543D", Pattern::Spot, Topping::Lettuce},
    {"Mochi", Body::Blob, "#FFE3EC", "#F5B8CB", "#FFFFFF", Pattern::None, Topping::Leaf},
    {"Noodle", Body::Shell, "#F2543D", "#C63A27", "#FFF4DC", Pattern::Stripes, Topping::Noodles},
    {"Waffle", Body::Square, "#E8B04A", "#C48A2C", "#B5782A", Pattern::Grid, Topping::None},
    {"Pretzel", Body::Ring, "#B5652B", "#8E4A1C", "#FFFFFF", Pattern::Seeds, Topping::None},
    {"Olive", Body::Tall, "#7A9A2E", "#56711C", "#F2543D", Pattern::Spot, Topping::None},
    {"Crumb", Body::Round, "#D9A066", "#B57C45", "#5A3420", Pattern::Chips, Topping::None},
    {"Sprout", Body::Blob, "#A6D86A", "#78B244", "#3CC49A", Pattern::None, Topping::Sprout},
    {"Toffee", Body::Wrapped, "#C9802F", "#9E5F1E", "#FFC533", Pattern::Stripes, Topping::None},
}};

using N = Svg;

// Paint only views the colour text, so the characters must live until the Svg call has copied them
// into the document.
Paint Fill(std::string_view colour)
{
    return {colour};
}

// The fill is "none", so an outline drawn over a finished body leaves its colours visible.
Paint Ink(double width)
{
    return {"none", kCocoa, width};
}

/// The body's outline as a path around (0, 0), radius r.
std::string BodyPath(Body body, double r)
{
    auto n = [](double v) { return N::Num(v); };
    switch (body) {
    case Body::Dome: // a bun: a round top on a flat, rounded base
        // The curve stays well below its control points: with both ends at 0.35r and both controls
        // at -1.1r, its top is (2 * 0.35 - 6 * 1.1) / 8 = about -0.74r. Y grows downwards, so
        // negative values lie above the middle.
        return "M" + n(-r) + "," + n(0.35 * r) + " C" + n(-r) + "," + n(-1.1 * r) + " " + n(r) + "," + n(-1.1 * r) +
               " " + n(r) + "," + n(0.35 * r) + " Q" + n(r) + "," + n(0.8 * r) + " " + n(0.6 * r) + "," + n(0.8 * r) +
               " L" + n(-0.6 * r) + "," + n(0.8 * r) + " Q" + n(-r) + "," + n(0.8 * r) + " " + n(-r) + "," +
               n(0.35 * r) + " Z";
    case Body::Shell: // a taco's or a bowl's half round, open at the top
        // The rim lies at -0.2r, the height that DrawTopping uses for this body; change both
        // together. The lowest point is at 0.7r, not at the controls' 1.0r.
        return "M" + n(-1.05 * r) + "," + n(-0.2 * r) + " L" + n(1.05 * r) + "," + n(-0.2 * r) + " C" + n(1.05 * r) +
               "," + n(1.0 * r) + " " + n(-1.05 * r) + "," + n(1.0 * r) + " " + n(-1.05 * r) + "," + n(-0.2 * r) + " Z";
    case Body::Blob: // soft and squashed, wider at the bottom
        return "M" + n(-r) + "," + n(0.45 * r) + " C" + n(-1.05 * r) + "," + n(-0.9 * r) + " " + n(1.05 * r) + "," +
               n(-0.9 * r) + " " + n(r) + "," + n(0.45 * r) + " C" + n(0.95 * r) + "," + n(0.85 * r) + " " +
               n(-0.95 * r) + "," + n(0.85 * r) + " " + n(-r) + "," + n(0.45 * r) + " Z";
    default:
        return "";
    }
}

// Each body is painted as shade, then a smaller tone moved up and to the left, then the outline.
// The shade stays visible as a rim at the lower right, and the outline comes last to cover the
// seams between the two.
void DrawBody(Svg& svg, const Snack& s, double r, double line)
{
    switch (s.body) {
    case Body::Round:
    case Body::Ring:
        svg.Circle(0, 0, r, Fill(s.shade));
        // The tone circle just reaches the edge at the upper left: its shift of about 0.14r plus
        // its radius of 0.86r makes 1.0r. A larger shift or radius would show outside the outline.
        svg.Circle(-0.1 * r, -0.1 * r, 0.86 * r, Fill(s.tone));
        if (s.body == Body::Ring) {
            svg.Circle(0, -0.56 * r, 0.17 * r, Fill("#FFF4DC")); // the hole, above the face
            svg.Circle(0, -0.56 * r, 0.17 * r, Ink(line));
        }
        svg.Circle(0, 0, r, Ink(line));
        return;
    case Body::Tall:
        svg.Ellipse(0, 0, 0.72 * r, 1.08 * r, Fill(s.shade));
        svg.Ellipse(-0.08 * r, -0.1 * r, 0.6 * r, 0.95 * r, Fill(s.tone));
        svg.Ellipse(0, 0, 0.72 * r, 1.08 * r, Ink(line));
        return;
    case Body::Square:
        svg.Rect(-0.95 * r, -0.85 * r, 1.9 * r, 1.7 * r, 0.3 * r, Fill(s.shade));
        svg.Rect(-0.95 * r, -0.85 * r, 1.72 * r, 1.5 * r, 0.28 * r, Fill(s.tone));
        svg.Rect(-0.95 * r, -0.85 * r, 1.9 * r, 1.7 * r, 0.3 * r, Ink(line));
        return;
    case Body::Wrapped:
        // The wrapper's ends go first because their inner tips, at 0.8r, lie inside the body's
        // ellipse, which then hides them.
        for (double side : {-1.0, 1.0})
            svg.Polygon({{side * 0.8 * r, 0}, {side * 1.45 * r, -0.55 * r}, {side * 1.45 * r, 0.55 * r}},
                        {s.detail, kCocoa, line});
        svg.Ellipse(0, 0, r, 0.82 * r, Fill(s.shade));
        svg.Ellipse(-0.08 * r, -0.08 * r, 0.86 * r, 0.68 * r, Fill(s.tone));
        svg.Ellipse(0, 0, r, 0.82 * r, Ink(line));
        return;
    default: {
        const std::string path = BodyPath(s.body, r);
        svg.Path(path, Fill(s.shade));
        // SVG applies the scale first and the shift second. With r = 100 the point (100, 35)
        // becomes (90, 31.5) and then (84, 23.5), which keeps the tone inside the shade on the
        // right.
        svg.BeginGroup("translate(" + N::Num(-0.06 * r) + "," + N::Num(-0.08 * r) + ") scale(0.9)");
        svg.Path(path, Fill(s.tone));
        svg.EndGroup();
        if (s.body == Body::Dome)
            svg.Rect(-0.95 * r, 0.35 * r, 1.9 * r, 0.42 * r, 0.2 * r, Fill("#FFE2A8"));
        svg.Path(path, Ink(line));
    }
    }
}

void DrawPattern(Svg& svg, const Snack& s, double r, double line)
{
    // Places in units of `r`. The farthest, (0.5, -0.7), is 0.86 from the middle. Nothing clips
    // the pattern and it is painted over the outline, so new places must stay inside even the
    // narrow Tall body, which is 0.72r wide to each side.
    static constexpr Point kSpots[] = {{-0.55, -0.5}, {0.1, -0.72}, {0.6, -0.35},  {-0.7, 0.05}, {0.72, 0.2},
                                       {-0.35, 0.55}, {0.3, 0.6},   {-0.05, -0.4}, {0.5, -0.7}};
    switch (s.pattern) {
    case Pattern::Seeds:
        for (const Point& p : kSpots)
            svg.Ellipse(p.x * r * 0.95, p.y * r * 0.95, 0.06 * r, 0.1 * r, Fill(s.detail));
        return;
    case Pattern::Sprinkles: {
        static constexpr std::string_view kColours[] = {"#4FB4F0", "#3CC49A", "#FFC533", "#FFFFFF"};
        // Nine steps of 0.7 radians make 6.3, almost a full turn, so the ring closes evenly. Odd
        // steps sit at 0.62r and even ones at 0.8r; for example, i = 1 lies at 0.7 radians, 0.62r
        // out, in the second colour.
        for (int i = 0; i < 9; ++i) {
            const double a = i * 0.7, d = (i % 2 ? 0.62 : 0.8) * r;
            const double x = std::cos(a) * d, y = std::sin(a) * d;
            svg.Path("M" + N::Num(x - 0.08 * r) + "," + N::Num(y) + " L" + N::Num(x + 0.08 * r) + "," +
                         N::Num(y + 0.05 * r),
                     {"none", kColours[i % 4], 0.08 * r});
        }
        return;
    }
    case Pattern::Stripes:
        for (double x : {-0.5, 0.0, 0.5}) {
            // A Shell has no body above its rim, so its stripes start just below it. The control
            // point at 1.4 times x bows the outer stripes: the one at 0.5r reaches 0.6r halfway
            // along its curve, while the middle one stays straight.
            const double top = s.body == Body::Shell ? 0.05 * r : -0.8 * r;
            svg.Path("M" + N::Num(x * r) + "," + N::Num(top) + " Q" + N::Num(x * r * 1.4) + "," + N::Num(0.1 * r) +
                         " " + N::Num(x * r) + "," + N::Num(0.7 * r),
                     {"none", s.detail, 0.1 * r});
        }
        return;
    case Pattern::Grid:
        for (double v : {-0.45, 0.0, 0.45}) {
            svg.Path("M" + N::Num(v * r) + "," + N::Num(-0.7 * r) + " L" + N::Num(v * r) + "," + N::Num(0.7 * r),
                     {"none", s.detail, 0.09 * r});
            svg.Path("M" + N::Num(-0.8 * r) + "," + N::Num(v * r) + " L" + N::Num(0.8 * r) + "," + N::Num(v * r),
                     {"none", s.detail, 0.09 * r});
        }
        return;
    case Pattern::Chips:
        for (const Point& p : kSpots)
            svg.Circle(p.x * r * 0.9, p.y * r * 0.9, 0.1 * r, Fill(s.detail));
        return;
    case Pattern::Spot:
        svg.Circle(0.55 * r, -0.45 * r, 0.16 * r, {s.detail, kCocoa, line * 0.6});
        svg.Circle(-0.6 * r, 0.1 * r, 0.12 * r, {s.detail, kCocoa, line * 0.6});
        return;
    case Pattern::None:
        return;
    }
}

void DrawTopping(Svg& svg, const Snack& s, double r, double line)
{
    // The height where toppings attach: the tip of a Tall body, the rim of a Shell, or -0.9r for
    // the rest. With r = 50 that is -54, -10 or -45. The first two repeat numbers from DrawBody
    // and BodyPath and must follow them.
    const double top = s.body == Body::Tall ? -1.08 * r : s.body == Body::Shell ? -0.2 * r : -0.9 * r;
    switch (s.topping) {
    case Topping::Leaf:
        svg.Path("M0," + N::Num(top) + " Q" + N::Num(0.35 * r) + "," + N::Num(top - 0.45 * r) + " " + N::Num(0.6 * r) +
                     "," + N::Num(top - 0.2 * r) + " Q" + N::Num(0.3 * r) + "," + N::Num(top + 0.05 * r) + " 0," +
                     N::Num(top) + " Z",
                 {"#3CC49A", kCocoa, line * 0.8});
        return;
    case Topping::Cherry:
        // The stem comes before the cherry, which covers its lower end: the stem starts at top -
        // 0.2r and the fruit reaches up to top - 0.32r.
        svg.Path("M0," + N::Num(top - 0.2 * r) + " Q" + N::Num(0.1 * r) + "," + N::Num(top - 0.55 * r) + " " +
                     N::Num(0.3 * r) + "," + N::Num(top - 0.62 * r),
                 Ink(line * 0.8));
        svg.Circle(0, top - 0.12 * r, 0.2 * r, {"#E8435A", kCocoa, line * 0.8});
        svg.Circle(-0.06 * r, top - 0.18 * r, 0.06 * r, Fill("#FFFFFF"));
        return;
    case Topping::Sprout:
        for (double side : {-1.0, 1.0})
            svg.Path("M0," + N::Num(top + 0.05 * r) + " Q" + N::Num(side * 0.15 * r) + "," + N::Num(top - 0.5 * r) +
                         " " + N::Num(side * 0.55 * r) + "," + N::Num(top - 0.45 * r) + " Q" + N::Num(side * 0.35 * r) +
                         "," + N::Num(top - 0.05 * r) + " 0," + N::Num(top + 0.05 * r) + " Z",
                     {"#3CC49A", kCocoa, line * 0.8});
        return;
    case Topping::Lettuce: {
        std::string d = "M" + N::Num(-1.0 * r) + "," + N::Num(top);
        for (int i = 0; i < 6; ++i) {
            // Six scallops, each a third of `r` wide, run from -r to r; the first spans -1 to
            // -0.67. The divisors are doubles because integer division would give 0 for 1 / 3.
            // Each scallop rises half its control height, 0.16r, and the closing Z runs back along
            // the rim.
            const double x0 = -1.0 + i / 3.0, x1 = x0 + 1 / 3.0;
            d += " Q" + N::Num((x0 + x1) / 2 * r) + "," + N::Num(top - 0.32 * r) + " " + N::Num(x1 * r) + "," +
                 N::Num(top);
        }
        d += " Z";
        svg.Path(d, {"#7CC95B", kCocoa, line * 0.8});
        return;
    }
    case Topping::Noodles:
        // The lower-case q commands are relative to the current point, so each strand climbs 0.5r
        // and then 0.4r, bending right and then left, wherever it starts.
        for (double x : {-0.6, -0.2, 0.2, 0.6})
            svg.Path("M" + N::Num(x * r) + "," + N::Num(top + 0.05 * r) + " q" + N::Num(0.12 * r) + "," +
                         N::Num(-0.3 * r) + " 0," + N::Num(-0.5 * r) + " q" + N::Num(-0.12 * r) + "," +
                         N::Num(-0.2 * r) + " 0," + N::Num(-0.4 * r),
                     {"none", "#FFC533", 0.1 * r});
        return;
    case Topping::None:
        return;
    }
}

/// Big round eyes with a highlight, a smile and two blushes; the face sits a little low.
void DrawFace(Svg& svg, const Snack& s, double r, double line)
{
    // A Shell needs lower eyes: at 0.2r their tops are at -0.08r, below the rim at -0.2r, while
    // the usual -0.05r would put them at -0.33r. A Ring's eyes move down to leave room for the
    // hole. Blushes and mouth are placed from `eyeY` and follow it.
    const double eyeY = s.body == Body::Shell ? 0.2 * r : s.body == Body::Ring ? 0.1 * r : -0.05 * r;
    for (double side : {-1.0, 1.0}) {
        const double x = side * 0.34 * r;
        svg.Ellipse(x, eyeY, 0.24 * r, 0.28 * r, {"#FFFFFF", kCocoa, line * 0.8});
        // The pupil's shift is not multiplied by `side`, so both eyes look the same way instead of
        // mirroring each other.
        svg.Circle(x + 0.05 * r, eyeY + 0.05 * r, 0.13 * r, Fill(kCocoa));
        svg.Circle(x + 0.0 * r, eyeY - 0.01 * r, 0.045 * r, Fill("#FFFFFF"));
        svg.Ellipse(side * 0.62 * r, eyeY + 0.3 * r, 0.12 * r, 0.07 * r, {"#FF7F8E", "", 0, 0.6});
    }
    const double mouthY = eyeY + 0.36 * r;
    svg.Path("M" + N::Num(-0.14 * r) + "," + N::Num(mouthY) + " Q0," + N::Num(mouthY + 0.16 * r) + " " +
                 N::Num(0.14 * r) + "," + N::Num(mouthY),
             Ink(line * 0.8));
}

} // namespace

int SnackCount()
{
    return int(kSnacks.size());
}

// The match is exact and case-sensitive. Any other word, the empty one included, falls back to the
// seed, so the same seed picks the same snack while the table keeps its size: 17 % 15 gives row 2,
// "Dough".
int SnackForWord(std::string_view word, unsigned seed)
{
    for (size_t i = 0; i < kSnacks.size(); ++i)
        if (kSnacks[i].word == word)
            return int(i);
    return int(seed % kSnacks.size());
}

void DrawSnack(Svg& svg, int kind, double cx, double cy, double r, double lean)
{
    // The second modulo handles negative kinds, since % keeps the sign in C++: -1 gives -1, then
    // 14, the last row. 15 wraps to 0.
    const Snack& s = kSnacks[size_t(((kind % SnackCount()) + SnackCount()) % SnackCount())];
    // The outline scales with the snack but stays at least 1.5 wide, so small pictures keep a
    // visible line: r = 10 gives 1.5 instead of 0.9, and r = 100 gives 9.
    const double line = std::max(1.5, 0.09 * r);
    // Drawn before the group opens, so it lies beneath the body and does not tilt with `lean`.
    svg.Ellipse(cx, cy + 1.0 * r, 0.95 * r, 0.16 * r, {kCocoa, "", 0, 0.18}); // the soft shadow
    svg.BeginGroup("translate(" + N::Num(cx) + "," + N::Num(cy) + ") rotate(" + N::Num(lean) + ")");
    DrawBody(svg, s, r, line);
    DrawPattern(svg, s, r, line);
    DrawTopping(svg, s, r, line);
    DrawFace(svg, s, r, line);
    svg.EndGroup();
}

} // namespace zb::server::pictures
