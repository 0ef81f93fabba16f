/*
 * Builds an SVG document by appending text to one string. The shape methods format their geometry
 * with Num and pass it to Shape, which adds the paint and closes the element. Groups are counted
 * as they open, so Finish can close those still open before it ends the document.
 */
#include "server/pictures/Svg.h"

#include <charconv>
#include <cmath>

namespace zb::server::pictures {

Svg::Svg(int width, int height)
{
    const std::string w = std::to_string(width), h = std::to_string(height);
    _text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
            " " + h + "\">";
}

// Rounds to hundredths and then strips trailing zeros: 2.5 becomes "2.50" and then "2.5", and 100
// becomes "100.00", "100." and "100". The point stops the stripping before it reaches the whole
// part.
std::string Svg::Num(double value)
{
    const double rounded = std::round(value * 100) / 100;
    char buffer[32];
    // A tiny negative such as -0.001 rounds to negative zero, which would print with a minus sign;
    // the comparison replaces it with plain 0.
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded, std::chars_format::fixed, 2);
    // If the number does not fit the buffer, the text stays empty and the method returns "0".
    std::string text(buffer, error == std::errc() ? end : buffer);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text.empty() ? "0" : text;
}

// `attributes` must begin with a space, as it directly follows the element's name.
void Svg::Shape(std::string_view element, const std::string& attributes, const Paint& paint)
{
    _text += "<";
    _text += element;
    _text += attributes;
    _text += " fill=\"";
    _text += paint.fill;
    _text += "\"";
    // A stroke needs both a colour and a positive width. The fill is written even when it is
    // "none", because SVG would otherwise paint the shape black.
    if (!paint.stroke.empty() && paint.strokeWidth > 0) {
        _text += " stroke=\"";
        _text += paint.stroke;
        _text +=
            "\" stroke-width=\"" + Num(paint.strokeWidth) + "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
    }
    if (paint.opacity < 1)
        _text += " opacity=\"" + Num(paint.opacity) + "\"";
    _text += "/>";
}

void Svg::Rect(double x, double y, double w, double h, double radius, const Paint& paint)
{
    Shape("rect",
          " x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) + "\" rx=\"" +
              Num(radius) + "\"",
          paint);
}

void Svg::Circle(double cx, double cy, double r, const Paint& paint)
{
    Shape("circle", " cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(r) + "\"", paint);
}

void Svg::Ellipse(double cx, double cy, double rx, double ry, const Paint& paint)
{
    Shape("ellipse", " cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" rx=\"" + Num(rx) + "\" ry=\"" + Num(ry) + "\"",
          paint);
}

void Svg::Polygon(const std::vector<Point>& points, const Paint& paint)
{
    std::string list;
    for (const Point& p : points)
        list += (list.empty() ? "" : " ") + Num(p.x) + "," + Num(p.y);
    Shape("polygon", " points=\"" + list + "\"", paint);
}

void Svg::Path(const std::string& d, const Paint& paint)
{
    Shape("path", " d=\"" + d + "\"", paint);
}

void Svg::BeginGroup(const std::string& transform)
{
    _text += "<g transform=\"" + transform + "\">";
    ++_open;
}

void Svg::EndGroup()
{
    if (_open > 0) {
        _text += "</g>";
        --_open;
    }
}

// The closing tag goes only into the returned copy, so a second call returns the same document.
std::string Svg::Finish()
{
    while (_open > 0)
        EndGroup();
    return _text + "</svg>";
}

} // namespace zb::server::pictures
