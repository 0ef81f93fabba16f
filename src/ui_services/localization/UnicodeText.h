#pragma once
/// UnicodeText: sits beside a Text and switches it to a fallback font role, with the fallback's
/// colours, when its text holds a character that the main font's own face lacks; a later text that
/// the main font covers switches it back. The text itself is never changed or reordered. The
/// engine's faces fall back glyph by glyph in any case; this picks the face a whole text is set in.
/// Main thread only.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace zb {

/// The look that goes with a font: the text's colour and its outline.
struct TextMaterial {
    Color color{1, 1, 1, 1};
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
};

struct FontExtensions {
    /// Whether font role `f` has every character of `s`: an absent text fits any font, and an absent
    /// font only the empty text.
    static bool HasCharacters(const std::optional<std::string>& f, const std::optional<std::string>& s);
};

class UnicodeText : public Component {
public:
    std::string _fallbackFont; ///< empty: no switching
    std::optional<TextMaterial> _fallbackMaterial;
    /// Remembered at run time unless set in the scene.
    std::optional<std::string> _mainFont;
    std::optional<TextMaterial> _mainMaterial;

protected:
    void LateUpdate() override;

private:
    void FontCheck(const std::string& text);
    void Switch(const std::string& font, const std::optional<TextMaterial>& material);

    bool _updatingFont = false;
    std::optional<std::string> _seen;
};

} // namespace zb
