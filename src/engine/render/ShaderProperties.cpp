/*
 * Answers by exact, case-sensitive name whether a property exists, from fixed lists for each
 * shader kind; HasProperty also accepts names that the material holds a value for.
 */
#include "engine/render/ShaderProperties.h"

#include <algorithm>
#include <array>

namespace zb {

bool ShaderDeclares(ShaderKind kind, std::string_view name)
{
    static constexpr std::array<std::string_view, 6> fill{"_FillAmount", "_Start",           "_Extent",
                                                          "_FadeSize",   "_CenterAndRadius", "_WidthHeightRatio"};
    static constexpr std::array<std::string_view, 11> graph{
        "_DataStride", "_DataLength", "_Color0",         "_Color1",         "_Color2",      "_Color3",
        "_Switch",     "_GuidLine",   "_GuidLineColor0", "_GuidLineColor1", "_WindowMinMax"};
    static constexpr std::array<std::string_view, 3> graphMore{"_BackgroundColor", "_DataMaxValue", "_DataOffset"};
    auto in = [name](const auto& list) { return std::find(list.begin(), list.end(), name) != list.end(); };
    switch (kind) {
    case ShaderKind::Fill:
        return in(fill);
    case ShaderKind::Graph:
        return in(graph) || in(graphMore);
    case ShaderKind::Lit:
        return name == "shadeThreshold" || name == "shadeSoftness" || name == "rim" || name == "shadeColor";
    // These kinds declare nothing, so for them HasProperty rests on the material's own floats,
    // colors and vectors.
    case ShaderKind::Unlit:
    case ShaderKind::Transparent:
    case ShaderKind::Additive:
        return false;
    }
    return false;
}

// A value set under an undeclared name counts too: after floats gains "x", HasProperty is true for
// "x" while ShaderDeclares stays false.
bool HasProperty(const Material& material, std::string_view name)
{
    return ShaderDeclares(material.shader, name) || material.floats.contains(name) || material.colors.contains(name) ||
           material.vectors.contains(name);
}

} // namespace zb
