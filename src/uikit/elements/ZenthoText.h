#pragma once
/// ZenthoText: text laid out by the kit and drawn by a text mesh on the child "_ZenthoText".
///
/// The layout uses the font's glyph metrics: it wraps to the rect's width at tabs, spaces and
/// hyphens by writing line breaks into the string it hands to the mesh (a word longer than the rect
/// stays on its line and runs past the edge), lets the tags b, i, size and color take no width when
/// the whole text's tags nest, and records each line and letter with its place (`_lines`). It places
/// the child at the point of the rect named by the mesh's anchor. TextFast hands a string to the
/// mesh as it stands, without layout, for values that change every frame.
///
/// Setters given the present value do nothing; the others lay the text out again. Without a text
/// mesh or font a layout logs ("Missing TextMesh", "Missing Font" on "UI") and changes nothing.
/// Main thread only.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Component.h"
#include "uikit/canvas/WorldRect.h"

namespace zb {

class ZenthoCanvas;

class ZenthoText : public Component, public IRectChangeListener {
public:
    struct LetterInfo {
        char32_t _char = 0; ///< a tab is stored as a space
        std::array<Vec3, 10> _vtx{};
        CharacterInfo _characterInfo;
    };
    struct LineInfo {
        int _lineIndex = 0;
        std::vector<LetterInfo> _letters;
        float _lineWidth = 0;
        float _startX = 0;
        float _startY = 0;
    };
    /// A rich-text tag found in the text, in characters (code points).
    struct TagMatch {
        size_t index = 0, length = 0;
    };

    std::vector<LineInfo> _lines;
    std::string _currentText;
    bool _showChildText = false;
    /// The text mesh as a renderer: sorting and material go here.
    Ref<RenderComponent> _meshRenderer;
    bool _wrapText = false;
    int _sortingLayerOffset = 0;

    // Diagnostics, refreshed every frame for inspection.
    Vec2 _min{0};
    Vec3 _max{0};
    Vec3 _forward{0};
    Vec3 _up{0};
    Vec3 _position{0};
    double _time = 0;

    const std::string& Text() const { return _currentText; }
    void Text(const std::string& text);
    const std::string& TextFast() const { return _currentText; }
    void TextFast(const std::string& text);
    float OffsetZ() const;
    void OffsetZ(float z);
    float CharacterSize() const;
    void CharacterSize(float size);
    float LineSpacing() const;
    void LineSpacing(float spacing);
    TextAnchor Anchor() const;
    void Anchor(TextAnchor anchor);
    TextAlignment Alignment() const;
    void Alignment(TextAlignment alignment);
    float TabSize() const;
    void TabSize(float size);
    int FontSize() const;
    void FontSize(int size);
    zb::FontStyle FontStyle() const;
    void FontStyle(zb::FontStyle style);
    bool RichText() const;
    void RichText(bool rich);
    std::shared_ptr<GlyphFont> Font() const;
    void Font(std::shared_ptr<GlyphFont> font);
    zb::Color Color() const;
    void Color(zb::Color color);
    bool WrapText() const { return _wrapText; }
    void WrapText(bool wrap);
    Ref<zb::TextMesh> TextMesh() const { return _textMesh; }
    std::shared_ptr<Material> SharedMaterial() const;
    void SharedMaterial(std::shared_ptr<Material> material);
    int SortingLayer() const;
    int SortingOrder() const;
    int SortingOrderOffset() const { return _sortingLayerOffset; }
    void SortingOrderOffset(int offset);

    void UpdateTextInfo(const std::string& text);
    /// The first tag of `text` when its tags nest correctly, else nothing; `all` gets every match.
    static std::optional<TagMatch> GetRichTextTags(const std::u32string& text, std::vector<TagMatch>* all = nullptr);
    void OnRectTransformDimensionsChange() override { UpdateTextInfo(_currentText); }

protected:
    void Awake() override;
    void Update() override;

private:
    void InitializeTargets();
    zb::TextMesh* Mesh(bool log = true) const;
    static void CalculateLineHeightAscentDescent(const zb::TextMesh& textMesh, float scale, int& fontSize,
                                                 float& lineHeight, float& ascent, float& descent);
    float CalculateStartYPosition(float ascent, float descent, float lineHeight) const;
    bool GetCharacterInfo(CharacterInfo& characterInfo, char32_t c, GlyphFont& font) const;
    void AdjustPositionForAnchorAndAlignment(std::vector<LineInfo>& lines, float maxLineLength, float lineHeight) const;
    void UpdateChildTransform(TextAnchor anchor, float textWidth, float textheight, float rectWidth, float rectHeight);
    static bool CanInsertNewLine(char32_t c) { return c == U'\t' || c == U' ' || c == U'-'; }
    static bool IsNewLine(char32_t c) { return c == U'\n'; }
    template <class F>
    void Relayout(F&& change);

    Ref<SceneObject> _targetTransform;
    Ref<zb::TextMesh> _textMesh;
    Ref<WorldRect> _root;
    Ref<ZenthoCanvas> _canvas;
    std::map<char32_t, CharacterInfo> _characterInfoCache;
    const std::string GAME_OBJECT_NAME = "_ZenthoText";
    const float FONT_MAGIC_SCALE = 0.1f;
};

} // namespace zb
