/*
 * Lays out a string as glyph quads in the object's xy plane. Build decodes the UTF-8 text, reads
 * the rich-text tags, then walks the characters with a pen and a stack of styles, adding quads as
 * if each line began at x = 0 and the first baseline at y = 0. Anchor and alignment need the
 * finished line widths, so a second pass shifts the vertices line by line. GetMesh runs Build only
 * when _dirty is set.
 */
#include "engine/render/TextMesh.h"

#include <cmath>
#include <vector>

#include "engine/render/TextureAtlas.h"
#include "engine/text/Utf8.h"

namespace zb {
namespace {

// At character size 1, a glyph 40 pixels wide becomes 4 units wide.
constexpr float kUnitsPerPixel = 0.1f;
// Sideways shift for each unit of height above the baseline: a corner 2 units up moves 0.4 to the
// right.
constexpr float kItalicSlant = 0.2f;

// Each stack entry is a complete style, so popping one restores everything that held before its
// tag.
struct RunStyle {
    bool bold = false, italic = false;
    int size = 0;
    Color color;
};

struct Tag {
    size_t begin, end; ///< code points [begin, end)
    enum Kind { Bold, Italic, Size, ColorTag } kind;
    bool closing;
    int size = 0;
    Color color;
};

// Accepts '#' with 6 hex digits, or 8 where the last two are alpha: #FF000080 gives FF0000 with
// alpha 128/255. Colour names and short forms fail, and `out` is written only on success.
bool ParseColor(std::u32string_view v, Color& out)
{
    if (v.size() != 7 && v.size() != 9)
        return false;
    if (v[0] != U'#')
        return false;
    uint32_t value = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        const char32_t c = v[i];
        int d = c >= U'0' && c <= U'9'   ? int(c - U'0')
                : c >= U'a' && c <= U'f' ? int(c - U'a') + 10
                : c >= U'A' && c <= U'F' ? int(c - U'A') + 10
                                         : -1;
        if (d < 0)
            return false;
        value = value << 4 | uint32_t(d);
    }
    if (v.size() == 7)
        out = Color::Hex(value);
    else
        out = Color::Hex(value >> 8, float(value & 0xFF) / 255.0f);
    return true;
}

/// The tag that starts at `at`, if one does.
bool ReadTag(const std::u32string& s, size_t at, Tag& tag)
{
    const size_t close = s.find(U'>', at);
    if (s[at] != U'<' || close == std::u32string::npos)
        return false;
    std::u32string_view body(s.data() + at + 1, close - at - 1);
    tag.begin = at;
    tag.end = close + 1;
    tag.closing = !body.empty() && body[0] == U'/';
    if (tag.closing)
        body.remove_prefix(1);
    if (body == U"b")
        tag.kind = Tag::Bold;
    else if (body == U"i")
        tag.kind = Tag::Italic;
    else if (body == U"size" && tag.closing)
        tag.kind = Tag::Size;
    else if (body == U"color" && tag.closing)
        tag.kind = Tag::ColorTag;
    else if (!tag.closing && body.starts_with(U"size=")) {
        tag.kind = Tag::Size;
        int size = 0;
        for (char32_t c : body.substr(5)) {
            // The bound is tested before each digit is added, which keeps the int from
            // overflowing. Other characters make the whole tag plain text.
            if (c < U'0' || c > U'9' || size > 10000)
                return false;
            size = size * 10 + int(c - U'0');
        }
        // Also catches "<size=>", whose empty number leaves 0.
        if (size <= 0)
            return false;
        tag.size = size;
    } else if (!tag.closing && body.starts_with(U"color=")) {
        tag.kind = Tag::ColorTag;
        if (!ParseColor(body.substr(6), tag.color))
            return false;
    } else
        return false;
    return true;
}

/// The tags of `s` when they nest correctly; none otherwise.
std::vector<Tag> BalancedTags(const std::u32string& s)
{
    std::vector<Tag> tags;
    std::vector<Tag::Kind> open;
    for (size_t i = 0; i < s.size();) {
        Tag tag;
        if (!ReadTag(s, i, tag)) {
            ++i;
            continue;
        }
        if (tag.closing) {
            // One wrong nesting discards the whole list: in "<b><i>x</b></i>" all four tags then
            // show as text. A '<' that starts no known tag is merely skipped.
            if (open.empty() || open.back() != tag.kind)
                return {};
            open.pop_back();
        } else
            open.push_back(tag.kind);
        tags.push_back(tag);
        i = tag.end;
    }
    if (!open.empty())
        return {};
    return tags;
}

} // namespace

TextMesh::TextMesh() : _font(GlyphFont::Default())
{
    material = Material::Make(ShaderKind::Transparent, Color{1, 1, 1, 1}, _font ? _font->GetTexture() : nullptr);
    material->doubleSided = true;
}

void TextMesh::SetText(std::string text)
{
    // Setting the same text again costs a comparison, not a new layout.
    if (text != _text) {
        _text = std::move(text);
        Changed();
    }
}

void TextMesh::SetFont(std::shared_ptr<GlyphFont> font)
{
    _font = std::move(font);
    // Without a font the material keeps its texture, and Build leaves the mesh empty.
    if (_font && material)
        material->texture = _font->GetTexture();
    Changed();
}

void TextMesh::SetFontSize(int size)
{
    _fontSize = size;
    Changed();
}
void TextMesh::SetStyle(FontStyle style)
{
    _style = style;
    Changed();
}
void TextMesh::SetCharacterSize(float size)
{
    _characterSize = size;
    Changed();
}
void TextMesh::SetLineSpacing(float spacing)
{
    _lineSpacing = spacing;
    Changed();
}
void TextMesh::SetTabSize(float size)
{
    _tabSize = size;
    Changed();
}
void TextMesh::SetAnchor(TextAnchor anchor)
{
    _anchor = anchor;
    Changed();
}
void TextMesh::SetAlignment(TextAlignment alignment)
{
    _alignment = alignment;
    Changed();
}
void TextMesh::SetRichText(bool rich)
{
    _richText = rich;
    Changed();
}
void TextMesh::SetColor(Color color)
{
    _color = color;
    Changed();
}
void TextMesh::SetOffsetZ(float z)
{
    _offsetZ = z;
    Changed();
}

const Mesh* TextMesh::PrepareMesh(const RenderView&)
{
    return &GetMesh();
}

const Mesh& TextMesh::GetMesh()
{
    if (_dirty) {
        _dirty = false;
        Build();
    }
    return _mesh;
}

void TextMesh::Build()
{
    _mesh.Clear();
    if (!_font || _text.empty())
        return;
    std::u32string s;
    DecodeUtf8(_text, s);
    const std::vector<Tag> tags = _richText ? BalancedTags(s) : std::vector<Tag>{};
    // The font's own size is the divisor for scaling its line metrics, so it must not be 0.
    const int own = _font->FontSize() > 0 ? _font->FontSize() : 40;
    const int baseSize = _fontSize > 0 ? _fontSize : own;
    const float g = _characterSize * kUnitsPerPixel;
    // A line height of 48 at an own size of 40, drawn at size 20 with character size 1, gives 48 *
    // 20 / 40 * 0.1 = 2.4 units. Size tags do not change it, so larger runs leave the line step
    // alone.
    const float lineHeight = _font->LineHeight() * float(baseSize) / float(own) * g;
    const float ascent = _font->Ascent() * float(baseSize) / float(own) * g;
    const float descent = lineHeight - ascent;
    const float lh = lineHeight * _lineSpacing;

    struct Line {
        size_t firstVertex;
        float width;
    };
    std::vector<Line> lines{{0, 0}};
    std::vector<RunStyle> stack{{false, false, baseSize, _color}};
    float pen = 0, y = 0;
    size_t nextTag = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Tags are stored in text order, so one running index is enough to meet them all.
        if (nextTag < tags.size() && tags[nextTag].begin == i) {
            const Tag& t = tags[nextTag++];
            if (t.closing)
                stack.pop_back();
            else {
                RunStyle next = stack.back();
                if (t.kind == Tag::Bold)
                    next.bold = true;
                else if (t.kind == Tag::Italic)
                    next.italic = true;
                else if (t.kind == Tag::Size)
                    next.size = t.size;
                else
                    next.color = t.color;
                stack.push_back(next);
            }
            // The loop's ++i then lands on the first character after the tag.
            i = t.end - 1;
            continue;
        }
        const char32_t c = s[i];
        if (c == U'\r')
            continue;
        if (c == U'\n') {
            lines.back().width = pen;
            // The new line starts at the current vertex count; a line without glyphs gets an empty
            // range and is still counted in the height.
            lines.push_back({_mesh.VertexCount(), 0});
            pen = 0;
            y -= lh;
            continue;
        }
        const RunStyle& st = stack.back();
        // Only the bold glyphs come from the font. Italic is made below by slanting the quad.
        const FontStyle style = st.bold || _style == FontStyle::Bold || _style == FontStyle::BoldAndItalic
                                    ? FontStyle::Bold
                                    : FontStyle::Normal;
        CharacterInfo info;
        if (!_font->GetCharacterInfo(c == U'\t' ? U' ' : c, info, st.size, style))
            continue;
        if (c == U'\t') {
            // A tab is a fixed step of _tabSize spaces, not a jump to the next tab stop.
            pen += info.advance * _tabSize * g;
            continue;
        }
        // Glyphs without a picture add no quad but still move the pen.
        if (info.uv.w > 0 && info.uv.h > 0) {
            const float x0 = pen + info.minX * g, x1 = pen + info.maxX * g;
            const float y0 = y + info.minY * g, y1 = y + info.maxY * g;
            const bool italic = st.italic || _style == FontStyle::Italic || _style == FontStyle::BoldAndItalic;
            const float slant = italic ? kItalicSlant : 0;
            const uint32_t color = st.color.Packed();
            const Vec3 n(0, 0, -1);
            const Rect uv = info.uv;
            // Corners are shifted by their height over this line's baseline, so parts below it
            // lean left and the baseline stays put.
            const uint32_t a = _mesh.AddVertex({x0 + slant * (y0 - y), y0, _offsetZ}, n, color, {uv.x, uv.y});
            const uint32_t b = _mesh.AddVertex({x1 + slant * (y0 - y), y0, _offsetZ}, n, color, {uv.xMax(), uv.y});
            const uint32_t cc =
                _mesh.AddVertex({x1 + slant * (y1 - y), y1, _offsetZ}, n, color, {uv.xMax(), uv.yMax()});
            const uint32_t d = _mesh.AddVertex({x0 + slant * (y1 - y), y1, _offsetZ}, n, color, {uv.x, uv.yMax()});
            _mesh.AddTriangle(a, cc, b);
            _mesh.AddTriangle(a, d, cc);
        }
        pen += info.advance * g;
    }
    lines.back().width = pen;

    // Place the block: the anchor's row sets the first baseline, its column the left edge.
    const int row = int(_anchor) / 3, column = int(_anchor) % 3;
    const float n = float(lines.size());
    // Row 0 puts the first line's top at the origin, row 2 the last line's bottom, and row 1 the
    // middle of the block. With two lines in row 2 the first baseline is at descent + lh, the
    // second at descent.
    float top = row == 0   ? -ascent
                : row == 1 ? descent - 0.5f * lineHeight + (n - 1) * lh * 0.5f
                           : descent + (n - 1) * lh;
    float widest = 0;
    for (const Line& l : lines)
        widest = std::max(widest, l.width);
    const float left = column == 0 ? 0 : column == 1 ? -0.5f * widest : -widest;
    for (size_t k = 0; k < lines.size(); ++k) {
        const size_t end = k + 1 < lines.size() ? lines[k + 1].firstVertex : _mesh.VertexCount();
        // Alignment works inside the widest line, apart from the anchor: with a widest line of 4
        // and one of 3, column 1 and Center give -2 + 0.5 = -1.5.
        float dx = left;
        if (_alignment == TextAlignment::Right)
            dx += widest - lines[k].width;
        else if (_alignment == TextAlignment::Center)
            dx += (widest - lines[k].width) * 0.5f;
        for (size_t v = lines[k].firstVertex; v < end; ++v) {
            _mesh.positions[v].x += dx;
            _mesh.positions[v].y += top;
        }
    }
    // The positions were edited in place, past the mesh's own Add methods, so the change is
    // reported by hand.
    _mesh.MarkChanged();
}

} // namespace zb
