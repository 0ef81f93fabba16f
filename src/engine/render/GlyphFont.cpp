/*
 * Measures single characters by shaping each one alone, and has its picture drawn in the shared UI
 * atlas. GetCharacterInfo answers from a cache and calls Look only for a new mix of character,
 * size and style; Look picks a face, shapes, draws and fills in the metrics.
 * RequestCharactersInTexture makes the same calls just to fill the cache. Default keeps one font
 * together with the faces it reads.
 */
#include "engine/render/GlyphFont.h"

#include "engine/render/TextureAtlas.h"
#include "engine/text/FontSet.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/Utf8.h"

namespace zb {
namespace {

constexpr int kOwnSize = 40;
/// Glyphs are drawn at twice their size so that world text stays sharp when the camera is close.
constexpr float kOversample = 2;

class FileGlyphFont : public GlyphFont {
public:
    explicit FileGlyphFont(FontSet& fonts)
        : GlyphFont("Dosis", kOwnSize, true, fonts.Metrics(fonts.Chain("body").front(), kOwnSize).lineHeight,
                    fonts.Metrics(fonts.Chain("body").front(), kOwnSize).ascender),
          _fonts(fonts),
          _glyphs(fonts, TextureAtlas::Ui())
    {}

    bool GetCharacterInfo(char32_t c, CharacterInfo& info, int size, FontStyle style) override
    {
        // Settled before the key is built, so that 0 and 40 share one cache entry.
        if (size <= 0)
            size = FontSize();
        // Style takes the low 8 bits, size the next 16, the character the rest: a bold 'A' at 40
        // gives 0x41002801.
        const uint64_t key = uint64_t(c) << 24 | uint64_t(size & 0xFFFF) << 8 | uint64_t(style);
        auto it = _cache.find(key);
        if (it == _cache.end()) {
            CharacterInfo found;
            const bool ok = Look(c, size, style, found);
            // Failures are stored too, so a character that no face has is searched for once and
            // then yields false with default metrics.
            it = _cache.emplace(key, std::make_pair(ok, found)).first;
        }
        info = it->second.second;
        return it->second.first;
    }

    std::shared_ptr<Texture> GetTexture() const override { return TextureAtlas::Ui().GetTexture(); }

private:
    bool Look(char32_t c, int size, FontStyle style, CharacterInfo& info)
    {
        const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
        int face = -1;
        // The first face in the chain that has the character wins. Plain italic takes the body
        // chain.
        for (int f : _fonts.Chain(bold ? "display" : "body"))
            if (_fonts.HasChar(f, c)) {
                face = f;
                break;
            }
        if (face < 0)
            return false;
        const char32_t text[1] = {c};
        const auto shaped = _fonts.Shape(std::u32string_view(text, 1), {{0, 1, face}}, false, float(size));
        if (shaped.empty())
            return false;
        // The picture is measured at double size, so its box is halved below: left 3 and width 20
        // give minX 1.5 and maxX 11.5. The advance was shaped at the asked size and stays as it
        // is.
        const GlyphPicture& picture = _glyphs.Get(face, shaped[0].glyph, float(size) * kOversample, 0);
        info.index = c;
        info.size = size;
        info.style = style;
        info.advance = shaped[0].advance;
        // A blank glyph still succeeds with its advance, but keeps a zero box and an empty uv.
        if (picture.drawn) {
            info.minX = picture.left / kOversample;
            info.maxX = (picture.left + float(picture.region.w)) / kOversample;
            info.maxY = picture.top / kOversample;
            info.minY = (picture.top - float(picture.region.h)) / kOversample;
            info.uv = picture.region.uv;
        }
        info.bearing = info.minX;
        return true;
    }

    FontSet& _fonts;
    GlyphCache _glyphs;
    std::unordered_map<uint64_t, std::pair<bool, CharacterInfo>> _cache;
};

/// Owns the faces for the font that reads them.
struct FileFontHolder {
    explicit FileFontHolder(const FontFiles& files)
        : files(files), fonts(files), font(std::make_shared<FileGlyphFont>(fonts))
    {}
    // The order of these members matters: the font's constructor already reads metrics from
    // `fonts`.
    FontFiles files;
    FontSet fonts;
    std::shared_ptr<FileGlyphFont> font;
};

} // namespace

void GlyphFont::RequestCharactersInTexture(std::string_view text, int size, FontStyle style)
{
    std::u32string chars;
    DecodeUtf8(text, chars);
    CharacterInfo info;
    for (char32_t c : chars)
        GetCharacterInfo(c, info, size, style);
}

std::shared_ptr<GlyphFont> GlyphFont::Default()
{
    // Made on first use; made anew when the text layout reads other font files.
    static std::unique_ptr<FileFontHolder> holder;
    const FontFiles& files = TextLayoutCache::Get().GetFontFiles();
    if (!holder || !(holder->files == files))
        holder = std::make_unique<FileFontHolder>(files);
    return holder->font;
}

} // namespace zb
