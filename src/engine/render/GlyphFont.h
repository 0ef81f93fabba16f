#pragma once
/// GlyphFont: a font as text meshes see it, with the metrics of single glyphs. Distances are pixels
/// at the asked size, y up from the baseline. A dynamic font draws any size on request; a fixed one
/// has its own size only. Glyph pictures live in a texture that the font names. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace zb {

class Texture;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct CharacterInfo {
    char32_t index = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    float advance = 0; ///< from this pen position to the next
    float bearing = 0; ///< from the pen position to the picture's left edge
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    Rect uv; ///< the picture in the font's texture (v up); empty for blank glyphs
};

class GlyphFont {
public:
    virtual ~GlyphFont() = default;

    /// The game's text faces, read from the text layout's font files: bold styles use the display
    /// face, the others the body face; both fall back to the other faces for what they lack.
    static std::shared_ptr<GlyphFont> Default();

    const std::string& Name() const { return _name; }
    /// The size that the metrics below are given at; 0 when the font names none.
    int FontSize() const { return _fontSize; }
    bool Dynamic() const { return _dynamic; }
    float LineHeight() const { return _lineHeight; }
    float Ascent() const { return _ascent; }

    /// The glyph of `c` at `size` (0: the font's own) and `style`; false when the font has none.
    virtual bool GetCharacterInfo(char32_t c, CharacterInfo& info, int size, FontStyle style) = 0;
    /// Draws the glyphs of `text` (UTF-8) into the texture ahead of their use.
    virtual void RequestCharactersInTexture(std::string_view text, int size, FontStyle style);
    virtual std::shared_ptr<Texture> GetTexture() const = 0;

protected:
    GlyphFont(std::string name, int fontSize, bool dynamic, float lineHeight, float ascent)
        : _name(std::move(name)), _fontSize(fontSize), _dynamic(dynamic), _lineHeight(lineHeight), _ascent(ascent)
    {}

private:
    std::string _name;
    int _fontSize;
    bool _dynamic;
    float _lineHeight, _ascent;
};

} // namespace zb
