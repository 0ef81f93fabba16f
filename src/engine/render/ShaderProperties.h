#pragma once
/// ShaderProperties: which properties each shader declares, and their defaults, so that a material
/// can tell whether its shader has a property before it is set.
///
/// Fill (sprites that show part of themselves): the sprite mesh carries each vertex's place within
/// the whole sprite (0..1 in x and y) in its normal's x and y. Keywords "_FILLMODE_HORIZONTAL",
/// "_FILLMODE_VERTICAL", "_FILLMODE_RADIAL" choose the fill (none: the whole sprite shows) and
/// "_REVERSE_ON" runs it the other way. Floats "_FillAmount" (the shown fraction, default 1), "_Start"
/// and "_Extent" (the part of the sprite, or of the turn, that the fill spans, defaults 0 and 1),
/// "_FadeSize" (the soft edge, as a fraction of that span, default 0), "_WidthHeightRatio" (keeps a
/// radial fill round on a stretched sprite, default 1); vector "_CenterAndRadius" (radial centre x, y
/// and radius x, y in sprite fractions; outside the radius nothing shows; default 0.5 each).
///
/// Graph (a scrolling history drawn from a data texture on a unit quad): see ZenthoGraph for the
/// values it writes. Each texel holds up to four channel values scaled by "_DataMaxValue"; the texel
/// at "_DataOffset" is the oldest and the quad's x runs from it over "_DataLength" samples. Enabled
/// channels ("_Switch") stack from the bottom in "_Color0" to "_Color3"; the window "_WindowMinMax"
/// (min, 1 / (max - min)) maps the quad's y to values; "_GuidLine" holds two values with their line
/// widths (in fractions of the window), drawn in "_GuidLineColor0" and "_GuidLineColor1"; the rest
/// shows "_BackgroundColor".
#include <string_view>

#include "engine/render/Material.h"

namespace zb {

/// True when the shader of `kind` reads the property `name`.
bool ShaderDeclares(ShaderKind kind, std::string_view name);
/// True when the material's shader reads `name` or the material has a value for it.
bool HasProperty(const Material& material, std::string_view name);

} // namespace zb
