/*
 * Lays out a string and hands it to a text mesh on a child object. Text and the property setters
 * lead to UpdateTextInfo, which decodes the string, finds rich text tags, measures each glyph,
 * breaks lines, and then shifts them for anchor and alignment. It leaves two results: _lines, with
 * the boxes of the letters, and the mesh's text, with the line breaks written in. _currentText
 * keeps the string as given, without those breaks, so a new layout starts from the source.
 * TextFast skips the layout and sends the string straight to the mesh.
 */
#include "uikit/elements/ZenthoText.h"

#include <chrono>

#include "engine/text/Utf8.h"
#include "framework/util/L.h"
#include "uikit/canvas/ZenthoCanvas.h"
#include "uikit/elements/ElementTargets.h"

namespace zb {
namespace {

std::string ToUtf8(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s)
        EncodeUtf8(c, out);
    return out;
}

/// The match of "(<\/?(size|b|i)?>|<color.*?>|<\/color>)" that starts at `at`, or 0.
size_t MatchTagAt(const std::u32string& s, size_t at)
{
    if (s[at] != U'<')
        return 0;
    const std::u32string_view rest(s.data() + at, s.size() - at);
    // Skips "<" or "</". The name is optional, so "<>" and "</>" match too. For "</size>" i goes
    // from 2 to 6, where the ">" stands, and the length is 7.
    size_t i = rest.size() > 1 && rest[1] == U'/' ? 2 : 1;
    for (std::u32string_view name : {U"size", U"b", U"i"})
        if (rest.substr(i).starts_with(name)) {
            i += name.size();
            break;
        }
    if (i < rest.size() && rest[i] == U'>')
        return i + 1;
    if (rest.starts_with(U"<color")) {
        // The search starts right after "<color", so a bare "<color>" matches as well as
        // "<color=red>", and it gives up at the end of the line, as "." does in the pattern.
        for (size_t k = 6; k < rest.size() && rest[k] != U'\n'; ++k)
            if (rest[k] == U'>')
                return k + 1;
    }
    if (rest.starts_with(U"</color>"))
        return 8;
    return 0;
}

} // namespace

// Returns the first tag only if all tags nest properly, and fills `all` only then. For "<b>hi</i>"
// the result is empty and `all` is untouched, so the layout treats the tags as ordinary letters.
std::optional<ZenthoText::TagMatch> ZenthoText::GetRichTextTags(const std::u32string& text, std::vector<TagMatch>* all)
{
    std::vector<TagMatch> matches;
    for (size_t i = 0; i < text.size();) {
        const size_t n = MatchTagAt(text, i);
        if (n == 0) {
            ++i;
            continue;
        }
        matches.push_back({i, n});
        i += n;
    }
    std::vector<std::u32string_view> stack;
    for (const TagMatch& m : matches) {
        const std::u32string_view t(text.data() + m.index, m.length);
        std::u32string_view open;
        if (t.starts_with(U"</b>"))
            open = U"b";
        else if (t.starts_with(U"</i>"))
            open = U"i";
        else if (t.starts_with(U"</size>"))
            open = U"size";
        else if (t.starts_with(U"</color>"))
            open = U"color";
        // A closing tag must match the latest one still open; "<b><i></b></i>" fails at "</b>"
        // because "i" is on top.
        if (!open.empty()) {
            if (stack.empty() || stack.back() != open)
                return std::nullopt;
            stack.pop_back();
        } else if (t.starts_with(U"<b"))
            stack.push_back(U"b");
        else if (t.starts_with(U"<i>"))
            stack.push_back(U"i");
        else if (t.starts_with(U"<size>"))
            stack.push_back(U"size");
        else if (t.starts_with(U"<color"))
            stack.push_back(U"color");
    }
    // A tag left open rejects the whole string, just as a wrong closing tag does.
    if (!stack.empty() || matches.empty())
        return std::nullopt;
    if (all)
        *all = matches;
    return matches.front();
}

// A const getter may create the child through this call, hence the const_cast. `log` lets a caller
// probe for the mesh without an error.
zb::TextMesh* ZenthoText::Mesh(bool log) const
{
    // Builders set the text up before the component wakes.
    if (!_textMesh)
        const_cast<ZenthoText*>(this)->InitializeTargets();
    zb::TextMesh* mesh = _textMesh.Get();
    if (!mesh && log)
        L::e("UI", "Missing Text Mesh");
    return mesh;
}

// `change` applies a new value and returns whether anything differed; an unchanged value costs no
// layout.
template <class F>
void ZenthoText::Relayout(F&& change)
{
    if (change())
        UpdateTextInfo(_currentText);
}

void ZenthoText::Awake()
{
    InitializeTargets();
}

// References that are already set are kept, so a mesh or renderer assigned beforehand wins. The
// sorting values are copied from the canvas on each call.
void ZenthoText::InitializeTargets()
{
    if (!_root)
        _root = GetComponent<WorldRect>();
    if (!_textMesh || !_targetTransform)
        _textMesh = FindOrCreateTarget<zb::TextMesh>(Owner(), GAME_OBJECT_NAME, _targetTransform);
    if (!_meshRenderer)
        _meshRenderer = _textMesh;
    if (!_canvas)
        _canvas = FindCanvas(Owner());
    RenderComponent* r = _meshRenderer.Get();
    if (ZenthoCanvas* canvas = _canvas.Get(); r && canvas) {
        r->sortingLayer = canvas->_sortingLayer;
        r->sortingOrder = _sortingLayerOffset + canvas->_sortingOrder;
    }
}

void ZenthoText::Text(const std::string& text)
{
    if (text != _currentText)
        UpdateTextInfo(text);
}

// _lines still describes the last full layout afterwards. Because _currentText is updated, a
// following Text call with the same string returns early and does not lay it out.
void ZenthoText::TextFast(const std::string& text)
{
    if (text == _currentText)
        return;
    _currentText = text;
    if (zb::TextMesh* mesh = _textMesh.Get())
        mesh->SetText(text);
}

// Defines a getter and a setter that forward to the mesh. The getter gives Fallback without a
// mesh; the setter lays the text out again only when the value really changes.
#define ZB_MESH_PROPERTY(Type, Name, Getter, Setter, Fallback)                                                         \
    Type ZenthoText::Name() const                                                                                      \
    {                                                                                                                  \
        const zb::TextMesh* mesh = Mesh();                                                                             \
        return mesh ? mesh->Getter() : Fallback;                                                                       \
    }                                                                                                                  \
    void ZenthoText::Name(Type value)                                                                                  \
    {                                                                                                                  \
        Relayout([&] {                                                                                                 \
            zb::TextMesh* mesh = Mesh();                                                                               \
            if (!mesh || mesh->Getter() == value)                                                                      \
                return false;                                                                                          \
            mesh->Setter(value);                                                                                       \
            return true;                                                                                               \
        });                                                                                                            \
    }

// The colour fallback at the end of this list needs its parentheses, since the preprocessor would
// otherwise split the braces at their commas.
ZB_MESH_PROPERTY(float, CharacterSize, CharacterSize, SetCharacterSize, 0.0f)
ZB_MESH_PROPERTY(float, LineSpacing, LineSpacing, SetLineSpacing, 1.0f)
ZB_MESH_PROPERTY(TextAnchor, Anchor, Anchor, SetAnchor, TextAnchor::UpperLeft)
ZB_MESH_PROPERTY(TextAlignment, Alignment, Alignment, SetAlignment, TextAlignment::Left)
ZB_MESH_PROPERTY(float, TabSize, TabSize, SetTabSize, 4.0f)
ZB_MESH_PROPERTY(int, FontSize, FontSize, SetFontSize, 0)
ZB_MESH_PROPERTY(zb::FontStyle, FontStyle, Style, SetStyle, zb::FontStyle::Normal)
ZB_MESH_PROPERTY(bool, RichText, RichText, SetRichText, false)
ZB_MESH_PROPERTY(std::shared_ptr<GlyphFont>, Font, Font, SetFont, nullptr)
ZB_MESH_PROPERTY(zb::Color, Color, GetColor, SetColor, (zb::Color{1, 1, 1, 1}))
#undef ZB_MESH_PROPERTY

float ZenthoText::OffsetZ() const
{
    const zb::TextMesh* mesh = Mesh();
    return mesh ? mesh->OffsetZ() : 0;
}

// Goes around Relayout because the layout does not use the mesh's z offset.
void ZenthoText::OffsetZ(float z)
{
    if (zb::TextMesh* mesh = Mesh())
        mesh->SetOffsetZ(z);
}

void ZenthoText::WrapText(bool wrap)
{
    Relayout([&] {
        if (wrap == _wrapText)
            return false;
        _wrapText = wrap;
        return true;
    });
}

// Unlike the mesh properties, this does not create the child, so it logs and returns null until
// InitializeTargets has run.
std::shared_ptr<Material> ZenthoText::SharedMaterial() const
{
    RenderComponent* r = _meshRenderer.Get();
    if (!r)
        L::e("UI", "Missing mesh renderer");
    return r ? r->material : nullptr;
}

void ZenthoText::SharedMaterial(std::shared_ptr<Material> material)
{
    if (RenderComponent* r = _meshRenderer.Get())
        r->material = std::move(material);
    else
        L::e("UI", "Missing mesh renderer");
}

int ZenthoText::SortingLayer() const
{
    RenderComponent* r = _meshRenderer.Get();
    if (!r)
        L::e("UI", "Missing mesh renderer");
    return r ? r->sortingLayer : 0;
}

int ZenthoText::SortingOrder() const
{
    RenderComponent* r = _meshRenderer.Get();
    if (!r)
        L::e("UI", "Missing mesh renderer");
    return r ? r->sortingOrder : 0;
}

void ZenthoText::SortingOrderOffset(int offset)
{
    _sortingLayerOffset = offset;
    RenderComponent* r = _meshRenderer.Get();
    if (ZenthoCanvas* canvas = _canvas.Get(); r && canvas)
        r->sortingOrder = offset + canvas->_sortingOrder;
}

// Ascent and descent are both positive distances from the baseline and add up to lineHeight. The
// mesh's line spacing is not included; the caller applies it.
void ZenthoText::CalculateLineHeightAscentDescent(const zb::TextMesh& textMesh, float scale, int& fontSize,
                                                  float& lineHeight, float& ascent, float& descent)
{
    const GlyphFont* font = textMesh.Font().get();
    if (!font) {
        L::e("UI", "font is null");
        lineHeight = 100, ascent = 80, descent = 20, fontSize = 13;
        return;
    }
    const float cs = textMesh.CharacterSize();
    if (font->Dynamic()) {
        int base = font->FontSize();
        if (base == 0) {
            L::e("UI", "font is missing font size and will use 40");
            base = 40;
        }
        // A mesh font size of 0 means the font's own size.
        const int size = textMesh.FontSize() != 0 ? textMesh.FontSize() : font->FontSize();
        fontSize = size;
        if (size == base) {
            lineHeight = font->LineHeight() * cs * scale;
            ascent = font->Ascent() * cs * scale;
        } else {
            // Metrics are given at the base size and scaled in proportion. With line height 48,
            // ascent 36, base 40, size 20 and cs and scale 1, lineHeight is 24, ascent 18 and
            // descent 6.
            lineHeight = cs * (font->LineHeight() / float(base) * float(size)) * scale;
            ascent = (font->Ascent() / font->LineHeight()) * lineHeight;
        }
    } else {
        // A font that is not dynamic has one size, so the mesh's font size is ignored.
        lineHeight = font->LineHeight() * cs * scale;
        ascent = font->Ascent() * cs * scale;
        fontSize = font->FontSize();
    }
    descent = lineHeight - ascent;
}

// Baseline of the first line relative to the anchor, as if it were the only line. With ascent 18,
// descent 6 and lineHeight 24, the top row gives -18, the middle -6 (the line spans -12 to 12) and
// the bottom 6. AdjustPositionForAnchorAndAlignment accounts for further lines.
float ZenthoText::CalculateStartYPosition(float ascent, float descent, float lineHeight) const
{
    const zb::TextMesh* mesh = _textMesh.Get();
    const int row = mesh ? int(mesh->Anchor()) / 3 : 0;
    return row == 0 ? -ascent : row == 1 ? descent - 0.5f * lineHeight : row == 2 ? descent : 0;
}

// On failure the character is logged, and the layout then keeps it in the output without a letter
// box or any width.
bool ZenthoText::GetCharacterInfo(CharacterInfo& info, char32_t c, GlyphFont& font) const
{
    const zb::TextMesh* mesh = _textMesh.Get();
    int size = font.FontSize();
    if (font.Dynamic() && mesh && mesh->FontSize() != 0)
        size = mesh->FontSize();
    const zb::FontStyle style = mesh ? mesh->Style() : zb::FontStyle::Normal;
    if (font.GetCharacterInfo(c, info, size, style))
        return true;
    std::string letter;
    EncodeUtf8(c, letter);
    L::e("UI", "Failed find character info for letter: " + letter + "[" + std::to_string(uint32_t(c)) + "] in " +
                   font.Name() + " font size: " + std::to_string(size) +
                   "\nplease make sure font size and style are supported.");
    return false;
}

// Moves only the line origins; letter boxes are relative to them and stay as they are. The block
// is first placed by the anchor, then each line is aligned within the widest one. With widest 100
// and a line of 60, a centre column gives -50 and centre alignment adds 20, so the line spans -30
// to 30.
void ZenthoText::AdjustPositionForAnchorAndAlignment(std::vector<LineInfo>& lines, float widest, float lh) const
{
    const zb::TextMesh* mesh = _textMesh.Get();
    const int anchor = mesh ? int(mesh->Anchor()) : 0;
    const TextAlignment alignment = mesh ? mesh->Alignment() : TextAlignment::Left;
    const int column = anchor % 3, row = anchor / 3;
    const float n = float(lines.size());
    const float dx = column == 0 ? 0 : column == 1 ? -0.5f * widest : -widest;
    // Lines run downwards, so the block is raised by half or all of the height the extra lines
    // add: three lines with lh 24 rise by 24 in the middle row and 48 in the bottom row.
    const float dy = row == 0 ? 0 : row == 1 ? (n - 1) * lh * 0.5f : (n - 1) * lh;
    for (LineInfo& line : lines) {
        line._startX += dx;
        line._startY += dy;
        if (alignment == TextAlignment::Right)
            line._startX += widest - line._lineWidth;
        else if (alignment == TextAlignment::Center)
            line._startX += (widest - line._lineWidth) * 0.5f;
    }
}

void ZenthoText::UpdateChildTransform(TextAnchor anchor, float, float, float w, float h)
{
    SceneObject* child = _targetTransform.Get();
    if (!child) {
        L::e("UI", "target transform is null");
        return;
    }
    const int a = int(anchor);
    Vec2 p(0);
    // Anchor point relative to the rect's centre; the pivot term below makes it relative to the
    // owner's origin. For w = 200, h = 100, upper left and pivot (0, 0), (-100, 50) becomes (0,
    // 100). An anchor outside 0 to 8 stays at the centre.
    if (a >= 0 && a <= 8)
        p = Vec2((float(a % 3) - 1) * w * 0.5f, (1 - float(a / 3)) * h * 0.5f);
    const WorldRect* rect = _root.Get();
    const Vec2 pivot = rect ? rect->Pivot() : Vec2(0.5f);
    p += Vec2((0.5f - pivot.x) * w, (0.5f - pivot.y) * h);
    child->transform().SetLocalPosition({p, 0});
}

// `text` may be _currentText itself, as Relayout passes it, so _currentText must not take another
// value before `text` has been used for the last time.
void ZenthoText::UpdateTextInfo(const std::string& text)
{
    if (!_root)
        _root = GetComponent<WorldRect>();
    if (!_textMesh || !_targetTransform)
        InitializeTargets();
    zb::TextMesh* mesh = _textMesh.Get();
    if (text.empty()) {
        if (mesh)
            mesh->SetText(text);
        _currentText = text;
        _lines.clear();
        return;
    }
    if (!mesh) {
        L::e("UI", "Missing TextMesh");
        return;
    }
    const std::shared_ptr<GlyphFont> font = mesh->Font();
    if (!font) {
        L::e("UI", "Missing Font");
        return;
    }
    // Stored only once mesh and font are known, so after a failure above, Text with the same new
    // string tries again and is not skipped as unchanged.
    _currentText = text;
    // Must come before the glyph lookups below, because a dynamic font holds only the characters
    // it was asked for.
    if (font->Dynamic())
        font->RequestCharactersInTexture(text, mesh->FontSize(), mesh->Style());

    int fontSize = 0;
    float lineHeight = 0, ascent = 0, descent = 0;
    CalculateLineHeightAscentDescent(*mesh, FONT_MAGIC_SCALE, fontSize, lineHeight, ascent, descent);
    const float g = mesh->CharacterSize() * 0.1f;
    // Distance between baselines. The start position uses lineHeight without spacing, so line
    // spacing does not move a single line.
    const float lh = lineHeight * mesh->LineSpacing();

    std::u32string s;
    DecodeUtf8(text, s);
    std::vector<TagMatch> tags;
    if (mesh->RichText())
        GetRichTextTags(s, &tags);
    const WorldRect* rect = _root.Get();
    const float W = rect ? rect->Width() : 0;

    float pen = 0, startY = CalculateStartYPosition(ascent, descent, lineHeight), widest = 0;
    std::vector<LineInfo> lines;
    LineInfo current;
    // Beside the current line's letters: where each stands in the output, and how far it moved the pen.
    std::vector<size_t> at;
    std::vector<float> advance;
    std::u32string out;
    // Closes the current line at the pen and resets the per-line state; letters, `at` and
    // `advance` must be cleared together because they share indices.
    auto finish = [&] {
        current._lineIndex = int(lines.size());
        current._lineWidth = pen;
        current._startX = 0;
        current._startY = startY;
        widest = std::max(widest, pen);
        lines.push_back(std::move(current));
        current = LineInfo{};
        at.clear();
        advance.clear();
        pen = 0;
        startY -= lh;
    };
    // Walks back from the last letter to a space or hyphen that starts within W; h is the pen
    // position before letter k. With W = 50 and letters 10 wide, "ab cde" overflows at "e": the
    // space starts at 20, the line ends with width 20, and "cde" moves down by a shift of 30. The
    // space is dropped, while a hyphen stays on the upper line.
    auto wrap = [&] {
        float h = pen;
        size_t k = current._letters.size();
        while (k > 0) {
            --k;
            h -= advance[k];
            const char32_t c = current._letters[k]._char;
            if (h <= W && (c == U' ' || c == U'-'))
                break;
            if (k == 0)
                return; // no place to break: the word runs past the edge
        }
        if (current._letters.empty())
            return;
        const bool hyphen = current._letters[k]._char == U'-';
        const float shift = h + advance[k];
        std::vector<LetterInfo> moved(current._letters.begin() + std::ptrdiff_t(k + 1), current._letters.end());
        std::vector<size_t> movedAt(at.begin() + std::ptrdiff_t(k + 1), at.end());
        std::vector<float> movedAdvance(advance.begin() + std::ptrdiff_t(k + 1), advance.end());
        const size_t breakAt = at[k];
        current._letters.resize(hyphen ? k + 1 : k);
        pen = hyphen ? shift : h;
        finish();
        // The break goes where the letter itself stands in the output, past any tag or glyphless
        // character around it.
        if (hyphen) {
            out.insert(out.begin() + std::ptrdiff_t(breakAt + 1), U'\n');
            // The inserted newline pushes the moved letters one place along in the output;
            // replacing a space leaves their positions alone.
            for (size_t& i : movedAt)
                ++i;
        } else
            out[breakAt] = U'\n';
        // Boxes were measured from the old line's start, so they are moved left to begin at 0 on
        // the new line.
        for (LetterInfo& letter : moved)
            for (Vec3& v : letter._vtx)
                v.x -= shift;
        current._letters = std::move(moved);
        at = std::move(movedAt);
        advance = std::move(movedAdvance);
        pen = 0;
        for (float a : advance)
            pen += a;
    };

    size_t tag = 0;
    bool lastWasNewLine = false;
    for (size_t i = 0; i < s.size(); ++i) {
        // Tags are copied to the output unmeasured. The loop handles adjacent tags, and the check
        // after it covers a tag that ends the string.
        while (tag < tags.size() && tags[tag].index == i) {
            out.append(s, i, tags[tag].length);
            i += tags[tag].length;
            ++tag;
        }
        if (i >= s.size())
            break;
        const char32_t c = s[i];
        // Dropped so that "\r\n" makes one line break, not two.
        if (c == U'\r')
            continue;
        out.push_back(c);
        lastWasNewLine = IsNewLine(c);
        if (lastWasNewLine) {
            finish();
            continue;
        }
        CharacterInfo info;
        if (GetCharacterInfo(info, c == U'\t' ? U' ' : c, *font)) {
            const float before = pen;
            pen += g * info.bearing;
            const float x0 = pen;
            // The bearing already added is taken off again, so the pen moves by g * advance in
            // total, or by TabSize times the advance of a space for a tab.
            pen +=
                c == U'\t' ? g * info.advance * mesh->TabSize() - g * info.bearing : g * (info.advance - info.bearing);
            const float x1 = pen;
            LetterInfo letter;
            letter._char = c == U'\t' ? U' ' : c;
            letter._characterInfo = info;
            // Points 0 to 5 follow the glyph: left and right at the baseline, at maxY and at minY.
            // Points 6 to 9 span the full ascent and descent, the same height for each letter. The
            // right edge is the pen after the advance, not the glyph's own edge.
            letter._vtx = {Vec3(x0, 0, 0),       Vec3(x0, g * info.maxY, 0), Vec3(x1, g * info.maxY, 0),
                           Vec3(x1, 0, 0),       Vec3(x0, g * info.minY, 0), Vec3(x1, g * info.minY, 0),
                           Vec3(x0, ascent, 0),  Vec3(x0, -descent, 0),      Vec3(x1, ascent, 0),
                           Vec3(x1, -descent, 0)};
            current._letters.push_back(letter);
            at.push_back(out.size() - 1);
            // Includes the bearing, so the sum of a line's advances equals its pen; wrap relies on
            // this.
            advance.push_back(pen - before);
        }
        if (_wrapText && pen > W)
            wrap();
    }
    // A newline at the end opens one more, empty line: "a\n" gives two lines.
    if (!current._letters.empty() || lastWasNewLine)
        finish();
    _lines = std::move(lines);
    AdjustPositionForAnchorAndAlignment(_lines, widest, lh);
    // The mesh gets the text with its tags and the added breaks, while _currentText keeps the
    // source.
    mesh->SetText(ToUtf8(out));
    UpdateChildTransform(mesh->Anchor(), 0, 0, rect ? rect->Width() : 0, rect ? rect->Height() : 0);
}

// Refreshes the cached bounds, directions and position; without a rect the bounds keep their last
// values. _time is the duration of this call in milliseconds.
void ZenthoText::Update()
{
    const auto begin = std::chrono::steady_clock::now();
    const Transform& t = transform();
    if (const WorldRect* rect = _root.Get()) {
        const Rect r = rect->LocalRect();
        _min = {r.x, r.y};
        _max = {r.xMax(), r.yMax(), 0};
    }
    _up = t.TransformDirection({0, 1, 0});
    _forward = t.TransformDirection({0, 0, 1});
    _position = t.Position();
    _time = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

} // namespace zb
