/*
 * Watches a sibling Text and swaps its font and colours by glyph coverage. LateUpdate notices a
 * changed text, FontCheck tests it against the main font and Switch writes the new style;
 * `_mainFont` and `_mainMaterial` hold the look to go back to.
 */
#include "ui_services/localization/UnicodeText.h"

#include "engine/scene/SceneObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"

namespace zb {
namespace {

TextMaterial MaterialOf(const TextStyle& style)
{
    return {style.color, style.outlineWidth, style.outlineColor};
}

} // namespace

bool FontExtensions::HasCharacters(const std::optional<std::string>& f, const std::optional<std::string>& s)
{
    if (!s)
        return true;
    if (!f || f->empty())
        return s->empty();
    return TextLayoutCache::Get().RoleHasGlyphs(*f, *s);
}

void UnicodeText::LateUpdate()
{
    auto text = GetComponent<Text>();
    if (!text || (_seen && *_seen == text->GetText()))
        return;
    _seen = text->GetText();
    if (!_mainMaterial)
        _mainMaterial = MaterialOf(text->Style());
    if (!_mainFont)
        _mainFont = text->Style().font;
    FontCheck(*_seen);
}

void UnicodeText::FontCheck(const std::string& value)
{
    if (_fallbackFont.empty() || _updatingFont)
        return;
    auto text = GetComponent<Text>();
    const std::string font = text->Style().font;
    // Coverage is tested against the remembered main font even while the fallback is showing;
    // testing the current font would not tell when to switch back.
    const bool fits = FontExtensions::HasCharacters(_mainFont.value_or(font), value);
    if (font == _fallbackFont) {
        if (fits && _mainFont)
            Switch(*_mainFont, _mainMaterial);
    } else if (!fits) {
        // The look is taken afresh when leaving the main font, so colours changed since the first
        // text are the ones restored.
        _mainFont = font;
        _mainMaterial = MaterialOf(text->Style());
        Switch(_fallbackFont, _fallbackMaterial);
    }
}

void UnicodeText::Switch(const std::string& font, const std::optional<TextMaterial>& material)
{
    // While this is set FontCheck returns at once, so a check started from inside SetStyle cannot
    // switch again. The catch clears it, or one throw would end switching for good.
    _updatingFont = true;
    try {
        auto text = GetComponent<Text>();
        TextStyle style = text->Style();
        style.font = font;
        if (material) {
            style.color = material->color;
            style.outlineWidth = material->outlineWidth;
            style.outlineColor = material->outlineColor;
        }
        text->SetStyle(style);
    } catch (...) {
        _updatingFont = false;
        throw;
    }
    _updatingFont = false;
}

} // namespace zb
