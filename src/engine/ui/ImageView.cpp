/*
 * Draws a sprite, or a plain coloured rect when there is none, as geometry handed to the painter.
 * The setters store a property and report the change; Populate later picks one way to build the
 * shape: a single quad, a grid of nine cells with fixed borders, a quad cut along one axis, or a
 * triangle fan swept round the centre. Both fills cut the rect and the texture area by the same
 * fractions, so a partly filled picture is cut off, not squeezed.
 */
#include "engine/ui/ImageView.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zb {

namespace {

/// `r` cut to the fraction [t0, t1] of its width (axis 0) or height (axis 1).
Rect Cut(const Rect& r, int axis, float t0, float t1)
{
    // A rect at x 10 with width 200, cut to [0.25, 0.75], gives x 60 and width 100.
    if (axis == 0)
        return {r.x + r.w * t0, r.y, r.w * (t1 - t0), r.h};
    return {r.x, r.y + r.h * t0, r.w, r.h * (t1 - t0)};
}

} // namespace

void ImageView::SetSprite(std::optional<Sprite> sprite)
{
    // No comparison here: each call reports a change, even with the same sprite.
    _sprite = sprite;
    Changed();
}

void ImageView::SetType(Type type)
{
    if (type != _type) {
        _type = type;
        Changed();
    }
}

void ImageView::SetFillMethod(FillMethod method)
{
    if (method != _fillMethod) {
        _fillMethod = method;
        Changed();
    }
}

void ImageView::SetFillAmount(float amount)
{
    // Clamping comes before the comparison, so setting 1.2 on a full image changes nothing.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount != _fillAmount) {
        _fillAmount = amount;
        Changed();
    }
}

void ImageView::SetFillReversed(bool reversed)
{
    if (reversed != _fillReversed) {
        _fillReversed = reversed;
        Changed();
    }
}

void ImageView::SetPreserveAspect(bool preserve)
{
    if (preserve != _preserveAspect) {
        _preserveAspect = preserve;
        Changed();
    }
}

void ImageView::SetFillCenter(bool fill)
{
    if (fill != _fillCenter) {
        _fillCenter = fill;
        Changed();
    }
}

void ImageView::Populate(UiPainter& painter)
{
    const Color color = DrawColor();
    // An invisible image adds no geometry, but the canvas still lists it as a pointer target if it
    // takes events.
    if (color.a <= 0)
        return;
    const Rect& rect = painter.LocalRect();
    if (!_sprite) {
        const AtlasRegion& white = TextureAtlas::Ui().White();
        const Vec2 c = white.uv.Center();
        // The texture area has no size, so all four corners sample the middle of the white region
        // and filtering does not reach its neighbours.
        painter.Quad(rect, {c.x, c.y, 0, 0}, color, white.texture);
        return;
    }
    Texture* texture = _sprite->region.texture;
    const Rect& uv = _sprite->region.uv;
    switch (_type) {
    case Type::Simple:
        // Only Simple looks at _preserveAspect; the sliced grid and the fills stretch to the whole
        // rect.
        Simple(painter, rect, uv, texture, color);
        break;
    case Type::Sliced:
        if (_sprite->HasBorder())
            Sliced(painter, rect, texture, color);
        else
            Simple(painter, rect, uv, texture, color);
        break;
    case Type::Filled:
        if (_fillMethod == FillMethod::Radial)
            RadialFill(painter, rect, uv, texture, color);
        else
            LinearFill(painter, rect, uv, texture, color);
        break;
    }
}

void ImageView::Simple(UiPainter& painter, const Rect& rect, const Rect& uv, Texture* texture, Color color) const
{
    Rect r = rect;
    const Vec2 natural = _sprite->Size();
    if (_preserveAspect && natural.x > 0 && natural.y > 0) {
        // A 100 x 50 sprite in a 200 x 200 rect gets min(2, 4) = 2, so it is drawn 200 x 100 with
        // 50 points free above and below.
        const float scale = std::min(rect.w / natural.x, rect.h / natural.y);
        const Vec2 size = natural * scale;
        r = {rect.x + (rect.w - size.x) * 0.5f, rect.y + (rect.h - size.y) * 0.5f, size.x, size.y};
    }
    painter.Quad(r, uv, color, texture);
}

void ImageView::Sliced(UiPainter& painter, const Rect& rect, Texture* texture, Color color) const
{
    const Sprite& s = *_sprite;
    const Rect& uv = s.region.uv;
    // Borders in points, shrunk together when the rect is too small for them.
    float l = s.borderLeft / s.pixelsPerPoint, r = s.borderRight / s.pixelsPerPoint;
    float b = s.borderBottom / s.pixelsPerPoint, t = s.borderTop / s.pixelsPerPoint;
    if (l + r > rect.w && l + r > 0) {
        // Two borders of 30 in a rect 40 wide get k = 2/3 and become 20 each, which leaves the
        // middle column no width.
        const float k = rect.w / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > rect.h && b + t > 0) {
        const float k = rect.h / (b + t);
        b *= k;
        t *= k;
    }
    const float du = uv.w / float(s.region.w), dv = uv.h / float(s.region.h);
    const float xs[4] = {rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + b, rect.yMax() - t, rect.yMax()};
    // Texture borders use the full pixel sizes, not the shrunk ones, so a small rect shows the
    // whole corner art, only smaller.
    const float us[4] = {uv.x, uv.x + s.borderLeft * du, uv.xMax() - s.borderRight * du, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + s.borderBottom * dv, uv.yMax() - s.borderTop * dv, uv.yMax()};
    std::array<UiVertex, 16> vertices;
    const uint32_t packed = color.Packed();
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            vertices[size_t(j * 4 + i)] = {{xs[i], ys[j]}, {us[i], vs[j]}, packed};
    std::array<uint32_t, 54> indices;
    size_t n = 0;
    for (uint32_t j = 0; j < 3; ++j)
        for (uint32_t i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !_fillCenter)
                continue;
            const uint32_t a = j * 4 + i;
            // Vertices run four to a row, so a + 4 lies above a and a + 5 diagonally across. Cell
            // 0 gives 0, 1, 5 and 0, 5, 4; nine cells of six indices fill the 54.
            for (uint32_t index : {a, a + 1, a + 5, a, a + 5, a + 4})
                indices[n++] = index;
        }
    painter.Triangles(vertices, std::span(indices.data(), n), texture);
}

void ImageView::LinearFill(UiPainter& painter, const Rect& rect, const Rect& uv, Texture* texture, Color color) const
{
    const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
    // Reversed filling starts from the far end: an amount of 0.25 keeps [0.75, 1] instead of [0,
    // 0.25].
    const float t0 = _fillReversed ? 1 - _fillAmount : 0, t1 = _fillReversed ? 1 : _fillAmount;
    if (t1 > t0)
        painter.Quad(Cut(rect, axis, t0, t1), Cut(uv, axis, t0, t1), color, texture);
}

void ImageView::RadialFill(UiPainter& painter, const Rect& rect, const Rect& uv, Texture* texture, Color color) const
{
    if (_fillAmount <= 0)
        return;
    // Points on the square [-1, 1]^2 swept clockwise from the top; mirrored for the reversed sweep.
    const float mirror = _fillReversed ? -1.0f : 1.0f;
    const float end = _fillAmount * 2 * float(M_PI);
    // Room for the centre, the top, four corners and the end point; a fan over them has at most
    // five triangles, hence 15 indices.
    std::array<Vec2, 7> square;
    size_t count = 0;
    square[count++] = {0, 0};
    square[count++] = {0, 1};
    static constexpr Vec2 kCorners[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
        if (float(M_PI) * (0.25f + 0.5f * float(i)) < end)
            square[count++] = kCorners[i];
    const Vec2 d{std::sin(end), std::cos(end)};
    // Dividing by the larger part pushes the point from the circle out to the square's edge: at 30
    // degrees (0.5, 0.87) becomes about (0.58, 1).
    square[count++] = d / std::max(std::abs(d.x), std::abs(d.y));

    std::array<UiVertex, 7> vertices;
    const uint32_t packed = color.Packed();
    for (size_t i = 0; i < count; ++i) {
        // Mirroring happens before position and texture coordinates are derived, so the sweep
        // turns the other way while the picture itself is not flipped.
        const Vec2 f{(square[i].x * mirror + 1) * 0.5f, (square[i].y + 1) * 0.5f};
        vertices[i] = {{rect.x + rect.w * f.x, rect.y + rect.h * f.y}, {uv.x + uv.w * f.x, uv.y + uv.h * f.y}, packed};
    }
    std::array<uint32_t, 15> indices;
    size_t n = 0;
    for (uint32_t i = 1; i + 1 < count; ++i)
        for (uint32_t index : {0u, i, i + 1})
            indices[n++] = index;
    painter.Triangles(std::span(vertices.data(), count), std::span(indices.data(), n), texture);
}

} // namespace zb
