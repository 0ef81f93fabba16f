#pragma once
/// Text: a label. It lays its string out in its rect through the shared text layout cache (wrap,
/// shrink to fit, outline, colour tags, alignment are all in its style), and lays out again only when
/// the string, the style, the rect's size or the pixel density changed. The graphic's colour multiplies
/// the style's colours.
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace zb {

class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    /// Copies nothing when the string is the one shown: screens may set their texts every frame.
    void SetText(std::string_view text);
    const TextStyle& Style() const { return _style; }
    void SetStyle(const TextStyle& style);
    void SetFontSize(float size);
    void SetAlignment(TextAlign align, TextVAlign valign = TextVAlign::Middle);

    /// The layout drawn last (null before the first draw or for an empty string).
    const std::shared_ptr<const TextLayoutResult>& Layout() const { return _layout; }
    /// How many times this label was laid out.
    uint64_t LayoutCount() const { return _layouts; }

    void Populate(UiPainter& painter) override;

private:
    std::string _text;
    TextStyle _style;
    std::shared_ptr<const TextLayoutResult> _layout;
    Vec2 _laidOutBox{-1};
    float _laidOutScale = 0;
    bool _layoutStale = true;
    uint64_t _layouts = 0;
};

class SceneObject;

/// A label that fills a new child `name` of `parent`, shrinks to fit down to half its size and lets
/// taps through.
Ref<Text> CreateLabel(SceneObject& parent, const std::string& name, const std::string& text, float size, Color color);

} // namespace zb
