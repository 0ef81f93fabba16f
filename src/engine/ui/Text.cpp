/*
 * Keeps a string and a style, and turns them into coloured glyph quads when painted. The setters
 * only mark the layout stale and call Changed(); the layout itself waits for Populate, where the
 * rect's size and the pixel density are known. Several changes between two paints therefore cost
 * one layout.
 */
#include "engine/ui/Text.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace zb {

void Text::SetText(std::string_view text)
{
    if (text == _text)
        return;
    _text.assign(text);
    _layoutStale = true;
    Changed();
}

void Text::SetStyle(const TextStyle& style)
{
    if (style == _style)
        return;
    _style = style;
    _layoutStale = true;
    Changed();
}

// Edits a copy and passes it to SetStyle, so setting the present size again leaves the layout
// alone.
void Text::SetFontSize(float size)
{
    TextStyle style = _style;
    style.size = size;
    SetStyle(style);
}

void Text::SetAlignment(TextAlign align, TextVAlign valign)
{
    TextStyle style = _style;
    style.align = align;
    style.valign = valign;
    SetStyle(style);
}

void Text::Populate(UiPainter& painter)
{
    const Rect& rect = painter.LocalRect();
    const Vec2 box{rect.w, rect.h};
    if (_layoutStale || box != _laidOutBox || painter.PixelScale() != _laidOutScale) {
        _layout = _text.empty() ? nullptr : TextLayoutCache::Get().Layout(_text, _style, box, painter.PixelScale());
        _laidOutBox = box;
        _laidOutScale = painter.PixelScale();
        _layoutStale = false;
        ++_layouts;
    }
    if (!_layout)
        return;
    const Color tint = DrawColor();
    for (const PlacedGlyph& glyph : _layout->glyphs) {
        // Glyph rects count from the rect's x and y, so a label that only moves keeps its layout.
        const Rect r{rect.x + glyph.rect.x, rect.y + glyph.rect.y, glyph.rect.w, glyph.rect.h};
        painter.Quad(r, glyph.region.uv, glyph.color * tint, glyph.region.texture);
    }
}

Ref<Text> CreateLabel(SceneObject& parent, const std::string& name, const std::string& text, float size, Color color)
{
    auto rect = CreateUiObject(name, parent);
    rect->Stretch();
    auto label = rect->Owner().AddComponent<Text>();
    TextStyle style;
    style.size = size;
    style.color = color;
    style.shrinkToFit = true;
    // A label asked for at size 40 may shrink to 20.
    style.minSize = size * 0.5f;
    label->SetStyle(style);
    label->SetText(text);
    label->SetRaycastTarget(false);
    return label;
}

} // namespace zb
