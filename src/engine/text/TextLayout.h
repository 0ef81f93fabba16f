#pragma once
/// Text layout: shapes a UTF-8 string (right-to-left Arabic with digits, Chinese, colour icons) with
/// font fallback, breaks it into lines that fit a box, shrinks it when asked, and places its glyphs,
/// whose pictures live in the shared UI atlas. Results are cached: unchanged text is not laid out again.
/// Invalid UTF-8 shows a replacement mark. Fonts are read from their files, never looked up by name.
/// Main thread only.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextureAtlas.h"

namespace zb {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    /// Font role: "display" (the rounded game face) or "body"; both fall back to the Arabic, Chinese
    /// and colour-icon faces for what they lack.
    std::string font = "display";
    float size = 32; ///< points
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool wrap = true;
    /// Shrinks the size (down to minSize) until the text fits the box; with wrap it wraps first.
    bool shrinkToFit = false;
    float minSize = 12;
    float lineSpacing = 1.0f;
    /// <color=#RRGGBB> ... </color> tags change the colour of what they enclose.
    bool richText = true;
    float outlineWidth = 0; ///< points; 0 for none
    Color outlineColor{0, 0, 0, 1};
    /// A paragraph with no strong character ("???", a number) runs right to left, so that its
    /// alignment is mirrored as the words' around it are.
    bool neutralRightToLeft = false;
    /// The text stands in a row that runs right to left: a paragraph that runs left to right (a
    /// player's name in Latin letters) has its alignment mirrored too, as the words around it do.
    bool alignRightToLeft = false;

    bool operator==(const TextStyle&) const = default;
};

struct PlacedGlyph {
    Rect rect;          ///< points, relative to the box's bottom-left corner
    AtlasRegion region; ///< the glyph's picture
    Color color;        ///< white for colour icons, which keep their own colours
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs; ///< outlines first, then fills, so fills draw on top
    Vec2 size{0};                    ///< extent of the laid-out text in points
    float fontSize = 0;              ///< the size used after shrinking
    int lineCount = 0;
    bool rightToLeft = false; ///< the first line runs right to left, so a left alignment is mirrored
    bool overflows = false;   ///< larger than the box (when shrinking, still at minSize); nothing is clipped
    /// Characters that no face of the chain has: each is drawn as the main face's empty box.
    int missingGlyphs = 0;
};

/// The font files, loaded by path. Every file must exist; using text with a missing one throws
/// FontError naming it.
struct FontFiles {
    std::string display = "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf";
    std::string body = "/usr/share/fonts/opentype/dosis/Dosis-Bold.otf";
    /// Tried in order, for both roles, for what the role's face lacks.
    std::vector<std::string> fallbacks = {
        "/usr/share/fonts/truetype/noto/NotoSansArabicUI-Bold.ttf",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
    };
    /// Fallbacks of a regular weight among the bold faces (the Chinese one): their strokes are drawn
    /// thicker by a twenty-fourth of the size, so that the outline of a title or a button sits on
    /// them as it does on the bold faces instead of swallowing the thin strokes.
    std::vector<std::string> thickened = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};

    bool operator==(const FontFiles&) const = default;
};

class TextLayoutCache {
public:
    TextLayoutCache();
    ~TextLayoutCache();
    TextLayoutCache(const TextLayoutCache&) = delete;
    TextLayoutCache& operator=(const TextLayoutCache&) = delete;

    /// The process-wide cache; fonts load on first use and a missing font file throws FontError.
    static TextLayoutCache& Get();

    /// Uses other font files from now on; forgets the loaded fonts and the cached layouts.
    void SetFontFiles(FontFiles files);
    const FontFiles& GetFontFiles() const { return _files; }

    /// The layout of `text` in a box of `box` points, rasterised for `pixelScale` pixels a point.
    /// A box side of 0 limits nothing: no wrapping for width 0, the text's own height for height 0.
    /// Throws FontError for a missing font file or an unknown font role.
    std::shared_ptr<const TextLayoutResult> Layout(const std::string& text, const TextStyle& style, Vec2 box,
                                                   float pixelScale = 1);
    /// Whether the first face of a font role (not the faces it falls back to) has a glyph for every
    /// character of `text`; throws FontError as Layout does.
    bool RoleHasGlyphs(std::string_view role, std::string_view text);
    /// How many layouts were computed rather than found in the cache.
    uint64_t LayoutsComputed() const { return _computed; }

private:
    struct State;

    uint64_t _computed = 0;
    FontFiles _files;
    std::unique_ptr<State> _state;
};

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zb
