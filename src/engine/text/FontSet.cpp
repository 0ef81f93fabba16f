/*
 * Opens font files through FreeType and refers to each loaded face by its index in one vector,
 * which chains, runs and shaped glyphs all use. Construction loads the role faces, then the
 * fallbacks. Metrics, Prepare and Shape then set a face to the wanted size through SetSize, which
 * remembers the current size to skip repeated calls. A FreeType face holds one size at a time, so
 * the face that Prepare returns keeps its size only until one of these calls asks for another.
 */
#include "engine/text/FontSet.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <raqm.h>

#include <algorithm>
#include <cmath>

#include "engine/text/TextLayout.h"

namespace zb {

namespace {

// Has no destructor, so copying it into the vector is harmless: Impl alone releases the FreeType
// handle.
struct Face {
    FT_Face face = nullptr;
    std::string path;
    bool color = false;
    bool thickened = false; ///< a regular weight among bold faces
    int strike = -1;        ///< chosen bitmap size of a colour face
    float strikePx = 0;     ///< its pixel size
    FT_F26Dot6 size = 0;    ///< the size the face is set to now
};

FT_F26Dot6 To26Dot6(float v)
{
    return FT_F26Dot6(std::lround(v * 64.0f));
}

float From26Dot6(long v)
{
    return float(v) / 64.0f;
}

/// The largest bitmap strike, scaled down when drawn: it looks best at every size we use.
void ChooseStrike(Face& f)
{
    for (int i = 0; i < f.face->num_fixed_sizes; ++i) {
        const float px = From26Dot6(f.face->available_sizes[i].y_ppem);
        if (px > f.strikePx) {
            f.strike = i;
            f.strikePx = px;
        }
    }
}

} // namespace

struct FontSet::Impl {
    FT_Library library = nullptr;
    std::vector<Face> faces;
    std::vector<int> displayChain, bodyChain;

    // Faces go before the library, since FT_Done_FreeType releases the faces still open and their
    // handles would then dangle.
    ~Impl()
    {
        for (Face& f : faces)
            FT_Done_Face(f.face);
        if (library)
            FT_Done_FreeType(library);
    }

    int Load(const std::string& path)
    {
        Face f;
        f.path = path;
        if (FT_New_Face(library, path.c_str(), 0, &f.face) != 0)
            throw FontError("cannot load font file " + path);
        // A scalable font with colour glyphs counts as an ordinary outline face; only bitmap-only
        // colour fonts take the strike path.
        f.color = FT_HAS_COLOR(f.face) && !FT_IS_SCALABLE(f.face);
        if (f.color)
            ChooseStrike(f);
        faces.push_back(f);
        return int(faces.size()) - 1;
    }

    /// Sets the face's size; returns the factor from its pixels to the wanted ones.
    float SetSize(Face& f, float pixelSize)
    {
        if (f.color) {
            // Size 1 marks the strike as selected. It can't clash with a real size, as outline
            // faces are never set below 64. A 128 px strike wanted at 32 px returns 0.25.
            if (f.size != 1 && FT_Select_Size(f.face, f.strike) == 0)
                f.size = 1;
            return pixelSize / f.strikePx;
        }
        // At least one pixel, or 64 units. At 72 dpi a point equals a pixel, so the size needs no
        // conversion; a width of 0 means the same as the height.
        const FT_F26Dot6 size = std::max<FT_F26Dot6>(To26Dot6(pixelSize), 64);
        if (f.size != size && FT_Set_Char_Size(f.face, 0, size, 72, 72) == 0)
            f.size = size;
        return 1;
    }
};

FontSet::FontSet(const FontFiles& files) : _impl(std::make_unique<Impl>())
{
    // _impl is already built, so when this or a later Load throws, ~Impl still releases what was
    // opened.
    if (FT_Init_FreeType(&_impl->library) != 0)
        throw FontError("cannot start the font rasteriser");
    const int display = _impl->Load(files.display);
    const int body = files.body == files.display ? display : _impl->Load(files.body);
    _impl->displayChain = {display};
    _impl->bodyChain = {body};
    for (const std::string& path : files.fallbacks) {
        const int face = _impl->Load(path);
        // Looked up anew in each round, because Load may reallocate the vector and invalidate
        // earlier references.
        Face& loaded = _impl->faces[size_t(face)];
        loaded.thickened =
            !loaded.color && std::find(files.thickened.begin(), files.thickened.end(), path) != files.thickened.end();
        _impl->displayChain.push_back(face);
        _impl->bodyChain.push_back(face);
    }
}

FontSet::~FontSet() = default;

const std::vector<int>& FontSet::Chain(std::string_view role) const
{
    if (role == "display")
        return _impl->displayChain;
    if (role == "body")
        return _impl->bodyChain;
    throw FontError("unknown font role '" + std::string(role) + "'");
}

bool FontSet::HasChar(int face, char32_t c) const
{
    return FT_Get_Char_Index(_impl->faces[size_t(face)].face, FT_ULong(c)) != 0;
}

bool FontSet::IsColor(int face) const
{
    return _impl->faces[size_t(face)].color;
}

long FontSet::Thickening(int face, float pixelSize) const
{
    // One 24th of the size: at 48 px it is 2 px, returned as 128.
    return _impl->faces[size_t(face)].thickened ? long(To26Dot6(pixelSize / 24)) : 0;
}

FaceMetrics FontSet::Metrics(int face, float pixelSize)
{
    Face& f = _impl->faces[size_t(face)];
    const float scale = _impl->SetSize(f, pixelSize);
    const FT_Size_Metrics& m = f.face->size->metrics;
    // Bitmap faces take the metrics of their selected size, multiplied by the factor to the wanted
    // pixels.
    if (f.color || !FT_IS_SCALABLE(f.face))
        return {From26Dot6(m.ascender) * scale, From26Dot6(m.descender) * scale, From26Dot6(m.height) * scale};
    // Unrounded, so that metrics scale exactly with the size.
    return {From26Dot6(FT_MulFix(f.face->ascender, m.y_scale)), From26Dot6(FT_MulFix(f.face->descender, m.y_scale)),
            From26Dot6(FT_MulFix(f.face->height, m.y_scale))};
}

FT_FaceRec_* FontSet::Prepare(int face, float pixelSize, float& scale)
{
    Face& f = _impl->faces[size_t(face)];
    scale = _impl->SetSize(f, pixelSize);
    return f.face;
}

std::vector<ShapedGlyph> FontSet::Shape(std::u32string_view text, const std::vector<FaceRun>& runs, bool rightToLeft,
                                        float pixelSize)
{
    std::vector<ShapedGlyph> out;
    if (text.empty())
        return out;
    raqm_t* rq = raqm_create();
    if (!rq)
        throw FontError("cannot create a text shaper");
    // Destroys the shaper on every way out, including the throws below. The glyph array belongs to
    // it, so results are copied into `out` first.
    struct Guard {
        raqm_t* rq;
        ~Guard() { raqm_destroy(rq); }
    } guard{rq};
    static_assert(sizeof(char32_t) == sizeof(uint32_t));
    bool ok = raqm_set_text(rq, reinterpret_cast<const uint32_t*>(text.data()), text.size()) &&
              raqm_set_par_direction(rq, rightToLeft ? RAQM_DIRECTION_RTL : RAQM_DIRECTION_LTR) &&
              raqm_set_freetype_load_flags(rq, FT_LOAD_NO_HINTING);
    std::vector<float> scales(_impl->faces.size(), 1);
    // Sizes must be set before raqm_layout, which measures with each face as it stands. The text
    // is UTF-32, so run starts, lengths and the returned clusters all count characters.
    for (const FaceRun& run : runs) {
        Face& f = _impl->faces[size_t(run.face)];
        scales[size_t(run.face)] = _impl->SetSize(f, pixelSize);
        ok = ok && raqm_set_freetype_face_range(rq, f.face, run.start, run.length);
    }
    if (!ok || !raqm_layout(rq))
        throw FontError("cannot shape text");
    size_t count = 0;
    const raqm_glyph_t* glyphs = raqm_get_glyphs(rq, &count);
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const raqm_glyph_t& g = glyphs[i];
        int face = 0;
        while (size_t(face) + 1 < _impl->faces.size() && _impl->faces[size_t(face)].face != g.ftface)
            ++face;
        ShapedGlyph s{
            face, g.index, g.cluster, From26Dot6(g.x_advance), From26Dot6(g.x_offset), From26Dot6(g.y_offset)};
        if (_impl->faces[size_t(face)].color) {
            // Bitmap faces report no reliable advance to the shaper: take the bitmap's own, scaled.
            const bool loaded = FT_Load_Glyph(g.ftface, g.index, FT_LOAD_COLOR) == 0;
            // The loaded advance is in strike pixels: 136 px with a factor of 0.25 becomes 34. A
            // glyph that fails to load takes no room.
            s.advance = loaded ? From26Dot6(g.ftface->glyph->advance.x) * scales[size_t(face)] : 0;
            s.xOffset = s.yOffset = 0;
        }
        out.push_back(s);
    }
    return out;
}

} // namespace zb
