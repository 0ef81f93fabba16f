#pragma once
/// ZenthoImage: a sprite fitted to its rect (simple, sliced or tiled) through a sprite renderer on
/// the child "_ZenthoSprite", and the fill shader's controls. The fill properties read and write the
/// renderer's shared material itself, so every renderer sharing it changes too; where there is no
/// renderer, material or property they read 0 (false) and ignore writes. A missing renderer is
/// logged as "Missing sprite renderer" on "UI". The child is set up the first time the image fits,
/// which happens when its rect changes size or UpdateSprite is called. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "uikit/canvas/WorldRect.h"

namespace zb {

class ZenthoCanvas;

class ZenthoImage : public Component, public IRectChangeListener {
public:
    enum class FillMode { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };

    float _sliceScale = 2;
    bool _preserveAspect = false;
    bool _showChildSprite = false;
    bool _dbg_pause = false;
    FillMode _fillMode = FillMode::None;
    std::shared_ptr<Material> _fillMat;
    std::shared_ptr<Material> _defaultMat;
    Ref<SpriteRenderer> _spriteRenderer;
    Ref<SceneObject> _targetTransform;
    int _sortingLayerOffset = 0;

    float _fillAmount() const { return ReadFloat("_FillAmount"); }
    void _fillAmount(float v) { WriteFloat("_FillAmount", v); }
    float _start() const { return ReadFloat("_Start"); }
    void _start(float v) { WriteFloat("_Start", v); }
    float _extent() const { return ReadFloat("_Extent"); }
    void _extent(float v) { WriteFloat("_Extent", v); }
    float _fadeSize() const { return ReadFloat("_FadeSize"); }
    void _fadeSize(float v) { WriteFloat("_FadeSize", v); }
    float _widthHeightRatio() const { return ReadFloat("_WidthHeightRatio"); }
    void _widthHeightRatio(float v) { WriteFloat("_WidthHeightRatio", v); }
    Vec2 _center() const;
    void _center(Vec2 v);
    Vec2 _radius() const;
    void _radius(Vec2 v);
    bool _reverse() const;
    void _reverse(bool on);

    std::optional<zb::Sprite> Sprite() const;
    void Sprite(std::optional<zb::Sprite> sprite, std::shared_ptr<Texture> texture = {});
    zb::Color Color() const;
    void Color(zb::Color color);
    std::shared_ptr<Material> SharedMaterial() const;
    void SharedMaterial(const std::shared_ptr<Material>& material);
    SpriteDrawMode DrawMode() const;
    void DrawMode(SpriteDrawMode mode);
    int SortingOrder() const;
    int SortingLayer() const;
    int SortingOrderOffset() const { return _sortingLayerOffset; }
    void SortingOrderOffset(int offset);

    void UpdateSprite();
    void SetDefaultMat();
    void SetDefaultFillMat();
    void OnRectTransformDimensionsChange() override { UpdateSprite(); }

private:
    void InitializeTargets();
    SpriteRenderer* Renderer() const;
    float ReadFloat(std::string_view name) const;
    void WriteFloat(std::string_view name, float value);
    Vec4 ReadVector(std::string_view name) const;
    void WriteVector(std::string_view name, Vec4 value);

    Ref<WorldRect> _root;
    Ref<ZenthoCanvas> _canvas;
    std::shared_ptr<Material> _instancedMat;
    const std::string GAME_OBJECT_NAME = "_ZenthoSprite";
};

/// The fill shader's value of `name` when a material has none of its own.
float FillDefault(std::string_view name);

} // namespace zb
