#pragma once
/// Material: how a mesh is shaded. Lit is two-tone toon shading by the scene's light (a lit side and
/// a tinted shade side with a soft terminator, plus ambient and a little rim light); the others are
/// unlit. Transparent blends by alpha and Additive adds light; both draw after the opaque meshes,
/// back to front. Colour, texture and vertex colours multiply.
///
/// Properties that the lit shader reads: floats "shadeThreshold" (where the shade begins, -1..1,
/// default 0), "shadeSoftness" (width of the terminator, default 0.06), "rim" (default 0.2); colour
/// "shadeColor" (multiplies the shade side, default a cool plum grey).
///
/// Fill and Graph are the world UI's shaders (alpha-blended): see ShaderProperties.h for the
/// properties and keywords that they read.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Math.h"

namespace zb {

class Texture;
class DataTexture;

enum class ShaderKind { Lit, Unlit, Transparent, Additive, Fill, Graph };

struct Material {
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    /// What the artists call it; effects that restyle a model look materials up by name.
    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture;
    /// Draw order; by default 2000 for lit and unlit, 3000 for transparent and additive. Queues of
    /// 3000 and above are sorted back to front.
    std::optional<int> renderQueue;
    /// Draws both sides (flat cards, text); otherwise back faces are culled.
    bool doubleSided = false;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Vec4, std::less<>> vectors;
    /// Switches of the shader's variants ("_FILLMODE_RADIAL").
    std::set<std::string, std::less<>> keywords;
    /// Samples for the graph shader.
    std::shared_ptr<DataTexture> dataTexture;

    static std::shared_ptr<Material> Make(ShaderKind shader, Color color = {}, std::shared_ptr<Texture> texture = {})
    {
        auto m = std::make_shared<Material>();
        m->shader = shader;
        m->color = color;
        m->texture = std::move(texture);
        return m;
    }
    int Queue() const
    {
        if (renderQueue)
            return *renderQueue;
        return Blended() ? kTransparentQueue : kOpaqueQueue;
    }
    bool Blended() const { return shader != ShaderKind::Lit && shader != ShaderKind::Unlit; }
    float GetFloat(std::string_view name, float fallback) const
    {
        auto it = floats.find(name);
        return it == floats.end() ? fallback : it->second;
    }
    Color GetColor(std::string_view name, Color fallback) const
    {
        auto it = colors.find(name);
        return it == colors.end() ? fallback : it->second;
    }
    Vec4 GetVector(std::string_view name, Vec4 fallback) const
    {
        auto it = vectors.find(name);
        return it == vectors.end() ? fallback : it->second;
    }
    void SetFloat(std::string_view name, float value) { floats.insert_or_assign(std::string(name), value); }
    void SetColor(std::string_view name, Color value) { colors.insert_or_assign(std::string(name), value); }
    void SetVector(std::string_view name, Vec4 value) { vectors.insert_or_assign(std::string(name), value); }
    void EnableKeyword(std::string_view name) { keywords.emplace(name); }
    void DisableKeyword(std::string_view name)
    {
        if (auto it = keywords.find(name); it != keywords.end())
            keywords.erase(it);
    }
    bool IsKeywordEnabled(std::string_view name) const { return keywords.contains(name); }
};

} // namespace zb
