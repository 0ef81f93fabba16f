#pragma once
/// Svg: writes the few SVG elements that the game's picture decoder draws faithfully (paths,
/// circles, ellipses, rounded rectangles, polygons and transformed groups; no clip paths, filters,
/// reuse or text). Numbers are printed the same in every locale.
#include <string>
#include <string_view>
#include <vector>

namespace zb::server::pictures {

/// How a shape is painted: a fill ("none" for none) and an optional stroke.
struct Paint {
    std::string_view fill = "none";
    std::string_view stroke = "";
    double strokeWidth = 0;
    double opacity = 1;
};

/// A point of a polygon or a path.
struct Point {
    double x = 0, y = 0;
};

class Svg {
public:
    /// Starts a picture of `width` x `height` pixels.
    Svg(int width, int height);

    void Rect(double x, double y, double w, double h, double radius, const Paint& paint);
    void Circle(double cx, double cy, double r, const Paint& paint);
    void Ellipse(double cx, double cy, double rx, double ry, const Paint& paint);
    void Polygon(const std::vector<Point>& points, const Paint& paint);
    /// A path in SVG's path syntax; build its numbers with Num.
    void Path(const std::string& d, const Paint& paint);
    /// Groups what follows under a transform ("translate(..) rotate(..)") until EndGroup.
    void BeginGroup(const std::string& transform);
    void EndGroup();

    /// The finished document.
    std::string Finish();

    /// A number with at most two decimals, '.' as the point.
    static std::string Num(double value);

private:
    void Shape(std::string_view element, const std::string& attributes, const Paint& paint);

    std::string _text;
    int _open = 0;
};

} // namespace zb::server::pictures
