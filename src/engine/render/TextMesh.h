#pragma once
/// TextMesh: a string drawn as glyph quads in its object's xy plane, facing -z.
///
/// Units: a glyph of the font's pixels at the drawn size is characterSize * 0.1 units, so with
/// characterSize 1 a 40-pixel font has lines of about 5 units. The anchor names the point of the text
/// block that sits at the object's origin; lines break at line feeds only; the alignment places each
/// line within the block's width. With richText, <b>, <i>, <size=N>, <color=#RRGGBB[AA]> and their
/// closing tags style what they enclose and take no room; tags that do not nest are drawn as text.
/// A tab advances tabSize spaces. Glyphs the font lacks take no room. Main thread only.
#include <memory>
#include <string>

#include "engine/render/GlyphFont.h"
#include "engine/render/RenderComponent.h"

namespace zb {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextAlignment { Left, Center, Right };

class TextMesh : public RenderComponent {
public:
    /// A transparent, double-sided material on the font's texture, with the default font.
    TextMesh();

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    const std::shared_ptr<GlyphFont>& Font() const { return _font; }
    void SetFont(std::shared_ptr<GlyphFont> font);
    /// 0: the font's own size.
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    FontStyle Style() const { return _style; }
    void SetStyle(FontStyle style);
    float CharacterSize() const { return _characterSize; }
    void SetCharacterSize(float size);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    float TabSize() const { return _tabSize; }
    void SetTabSize(float size);
    TextAnchor Anchor() const { return _anchor; }
    void SetAnchor(TextAnchor anchor);
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment);
    bool RichText() const { return _richText; }
    void SetRichText(bool rich);
    Color GetColor() const { return _color; }
    void SetColor(Color color);
    float OffsetZ() const { return _offsetZ; }
    void SetOffsetZ(float z);

    const Mesh* PrepareMesh(const RenderView&) override;
    /// The glyph quads, rebuilt when something changed.
    const Mesh& GetMesh();

private:
    void Changed() { _dirty = true; }
    void Build();

    std::string _text;
    std::shared_ptr<GlyphFont> _font;
    int _fontSize = 0;
    FontStyle _style = FontStyle::Normal;
    float _characterSize = 1, _lineSpacing = 1, _tabSize = 4, _offsetZ = 0;
    TextAnchor _anchor = TextAnchor::UpperLeft;
    TextAlignment _alignment = TextAlignment::Left;
    bool _richText = true;
    Color _color{1, 1, 1, 1};
    Mesh _mesh;
    bool _dirty = true;
};

} // namespace zb
