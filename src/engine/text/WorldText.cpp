/*
 * Turns the cached layout of a string into world quads, rebuilt on waking and on a changed text;
 * text set before waking is only stored until then.
 */
#include "engine/text/WorldText.h"

#include "engine/render/TextureAtlas.h"

namespace zb {

void WorldText::Awake()
{
    WorldQuadsRenderer::Awake();
    material->texture = TextureAtlas::Ui().GetTexture();
    Rebuild();
}

void WorldText::SetText(std::string text)
{
    if (text == _text)
        return;
    _text = std::move(text);
    if (IsAwake())
        Rebuild();
}

void WorldText::Rebuild()
{
    Clear();
    if (_text.empty())
        return;
    auto layout = TextLayoutCache::Get().Layout(_text, style, box, 2);
    // Glyph rects start at the box's bottom-left, so half the box is subtracted to centre them.
    for (const PlacedGlyph& g : layout->glyphs)
        AddQuad({(g.rect.x - box.x / 2) * unitsPerPoint, (g.rect.y - box.y / 2) * unitsPerPoint,
                 g.rect.w * unitsPerPoint, g.rect.h * unitsPerPoint},
                g.region.uv, g.color);
}

} // namespace zb
