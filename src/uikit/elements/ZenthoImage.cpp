/*
 * Fits a sprite on a child object to the owner's rect and passes fill settings through to the
 * renderer's material. Accessors go through one renderer lookup that logs and falls back when it
 * finds none, and the fill values live in the material, not in this component. UpdateSprite finds
 * the child, rect and canvas on demand, then turns the rect's size and pivot into the child's
 * scale and position for the draw mode. SetDefaultFillMat gives the renderer a material copy that
 * _instancedMat tracks, and assigning another material drops that reference.
 */
#include "uikit/elements/ZenthoImage.h"

#include <algorithm>

#include "engine/render/ShaderProperties.h"
#include "framework/util/L.h"
#include "platform/Log.h"
#include "uikit/canvas/ZenthoCanvas.h"
#include "uikit/elements/ElementTargets.h"

namespace zb {

float FillDefault(std::string_view name)
{
    return name == "_FillAmount" || name == "_Extent" || name == "_WidthHeightRatio" ? 1.0f : 0.0f;
}

// Only looks the renderer up and never creates it, so before the first fit the getters built on it
// return their fallbacks and the setters change nothing.
SpriteRenderer* ZenthoImage::Renderer() const
{
    SpriteRenderer* r = _spriteRenderer.Get();
    if (!r)
        L::e("UI", "Missing sprite renderer");
    return r;
}

// Two different fallbacks apply: 0 when there is no material or it lacks the property, and
// FillDefault when the property exists but the material holds no value. An unset "_FillAmount" on
// a fill material therefore reads 1, not 0.
float ZenthoImage::ReadFloat(std::string_view name) const
{
    const std::shared_ptr<Material> m = SharedMaterial();
    if (!m || !HasProperty(*m, name))
        return 0;
    return m->GetFloat(name, FillDefault(name));
}

void ZenthoImage::WriteFloat(std::string_view name, float value)
{
    if (const std::shared_ptr<Material> m = SharedMaterial(); m && HasProperty(*m, name))
        m->SetFloat(name, value);
}

Vec4 ZenthoImage::ReadVector(std::string_view name) const
{
    const std::shared_ptr<Material> m = SharedMaterial();
    if (!m || !HasProperty(*m, name))
        return Vec4(0);
    return m->GetVector(name, Vec4(0.5f));
}

void ZenthoImage::WriteVector(std::string_view name, Vec4 value)
{
    if (const std::shared_ptr<Material> m = SharedMaterial(); m && HasProperty(*m, name))
        m->SetVector(name, value);
}

Vec2 ZenthoImage::_center() const
{
    const Vec4 v = ReadVector("_CenterAndRadius");
    return {v.x, v.y};
}

// Centre and radius share one vector, centre in x and y, radius in z and w, so the other half is
// read and written back unchanged.
void ZenthoImage::_center(Vec2 c)
{
    const Vec4 v = ReadVector("_CenterAndRadius");
    WriteVector("_CenterAndRadius", {c.x, c.y, v.z, v.w});
}

Vec2 ZenthoImage::_radius() const
{
    const Vec4 v = ReadVector("_CenterAndRadius");
    return {v.z, v.w};
}

void ZenthoImage::_radius(Vec2 r)
{
    const Vec4 v = ReadVector("_CenterAndRadius");
    WriteVector("_CenterAndRadius", {v.x, v.y, r.x, r.y});
}

bool ZenthoImage::_reverse() const
{
    const std::shared_ptr<Material> m = SharedMaterial();
    return m && m->IsKeywordEnabled("_REVERSE_ON");
}

void ZenthoImage::_reverse(bool on)
{
    if (const std::shared_ptr<Material> m = SharedMaterial()) {
        if (on)
            m->EnableKeyword("_REVERSE_ON");
        else
            m->DisableKeyword("_REVERSE_ON");
    }
}

std::optional<zb::Sprite> ZenthoImage::Sprite() const
{
    SpriteRenderer* r = Renderer();
    return r ? r->GetSprite() : std::nullopt;
}

// Does not refit the child itself; a sprite of another size needs UpdateSprite to get the right
// scale.
void ZenthoImage::Sprite(std::optional<zb::Sprite> sprite, std::shared_ptr<Texture> texture)
{
    if (SpriteRenderer* r = Renderer())
        r->SetSprite(std::move(sprite), std::move(texture));
}

zb::Color ZenthoImage::Color() const
{
    SpriteRenderer* r = Renderer();
    return r ? r->GetColor() : zb::Color{1, 1, 1, 1};
}

void ZenthoImage::Color(zb::Color color)
{
    if (SpriteRenderer* r = Renderer())
        r->SetColor(color);
}

std::shared_ptr<Material> ZenthoImage::SharedMaterial() const
{
    SpriteRenderer* r = Renderer();
    return r ? r->material : nullptr;
}

void ZenthoImage::SharedMaterial(const std::shared_ptr<Material>& material)
{
    SpriteRenderer* r = Renderer();
    if (!r || r->material == material)
        return;
    // The private copy is let go once a foreign material replaces it; assigning the copy itself
    // keeps it.
    if (_instancedMat && _instancedMat != material)
        _instancedMat.reset();
    r->material = material;
}

SpriteDrawMode ZenthoImage::DrawMode() const
{
    SpriteRenderer* r = Renderer();
    return r ? r->DrawMode() : SpriteDrawMode::Simple;
}

void ZenthoImage::DrawMode(SpriteDrawMode mode)
{
    if (SpriteRenderer* r = Renderer())
        r->SetDrawMode(mode);
}

int ZenthoImage::SortingOrder() const
{
    SpriteRenderer* r = Renderer();
    return r ? r->sortingOrder : 0;
}

int ZenthoImage::SortingLayer() const
{
    SpriteRenderer* r = Renderer();
    return r ? r->sortingLayer : 0;
}

// The offset is stored even when the renderer or canvas is not known yet; InitializeTargets
// applies it later.
void ZenthoImage::SortingOrderOffset(int offset)
{
    _sortingLayerOffset = offset;
    SpriteRenderer* r = _spriteRenderer.Get();
    if (ZenthoCanvas* canvas = _canvas.Get(); r && canvas)
        r->sortingOrder = offset + canvas->_sortingOrder;
}

void ZenthoImage::InitializeTargets()
{
    if (!_spriteRenderer || !_targetTransform)
        _spriteRenderer = FindOrCreateTarget<SpriteRenderer>(Owner(), GAME_OBJECT_NAME, _targetTransform);
    if (!_canvas)
        _canvas = FindCanvas(Owner());
    SpriteRenderer* r = _spriteRenderer.Get();
    if (ZenthoCanvas* canvas = _canvas.Get(); r && canvas) {
        r->sortingLayer = canvas->_sortingLayer;
        r->sortingOrder = _sortingLayerOffset + canvas->_sortingOrder;
    }
}

void ZenthoImage::UpdateSprite()
{
    if (_dbg_pause)
        return;
    if (!_root)
        _root = GetComponent<WorldRect>();
    if (!_spriteRenderer || !_targetTransform || !_canvas)
        InitializeTargets();
    SpriteRenderer* r = _spriteRenderer.Get();
    const WorldRect* rect = _root.Get();
    SceneObject* child = _targetTransform.Get();
    if (!r || !rect || !child || !r->GetSprite())
        return;
    const zb::Sprite& sprite = *r->GetSprite();
    const float W = rect->Width(), H = rect->Height();
    const Vec2 pivot = rect->Pivot();
    // Centre of the rect measured from its pivot. With W = 200, H = 100 and pivot (0, 0) it is
    // (100, 50); with a centred pivot it is the origin.
    const Vec3 C((0.5f - pivot.x) * W, (0.5f - pivot.y) * H, 0);
    const float sw = float(sprite.region.w), sh = float(sprite.region.h), ppu = sprite.pixelsPerPoint;
    Transform& t = child->transform();
    switch (r->DrawMode()) {
    case SpriteDrawMode::Simple: {
        // The sprite's natural width is sw / ppu, so this scale stretches it to exactly W, and
        // likewise for H.
        Vec3 scale(W * ppu / sw, H * ppu / sh, 1);
        Vec3 position = C;
        if (_preserveAspect) {
            // The smaller scale keeps the sprite inside the rect, and the spare room is shifted so
            // that the sprite leans towards the pivot. A 50 by 50 sprite at ppu 1 in a 200 by 100
            // rect gets scale 2 and is 100 wide; with pivot.x = 1, ox is 50 and the centre moves
            // from -100 to -50, flush with the right edge.
            scale.x = scale.y = std::min(scale.x, scale.y);
            const float shownW = scale.x * sw / ppu, shownH = scale.y * sh / ppu;
            const float ox = (2 * pivot.x - 1) * (W - shownW) * 0.5f;
            const float oy = (2 * pivot.y - 1) * (H - shownH) * 0.5f;
            position.x += 2 * pivot.x - 1 > 0 ? std::max(ox, 0.0f) : std::min(ox, 0.0f);
            position.y += 2 * pivot.y - 1 > 0 ? std::max(oy, 0.0f) : std::min(oy, 0.0f);
        }
        t.SetLocalScale(scale);
        t.SetLocalPosition(position);
        // Checked after the fit, so an unsupported shader is reported but the sprite is still
        // placed.
        if (_fillMode != FillMode::None && !(r->material && HasProperty(*r->material, "_FillAmount")))
            Log::Error("engine", "the sprite is set to a fill mode that its shader does not support: {}",
                       Owner().Name());
        break;
    }
    case SpriteDrawMode::Sliced:
        // Scale times size must stay equal to the rect. With ppu 100, _sliceScale 2 and W = 300
        // the scale is 50 and the size 6.
        t.SetLocalScale({ppu / _sliceScale, ppu / _sliceScale, 1});
        r->SetSize({_sliceScale / ppu * W, _sliceScale / ppu * H});
        t.SetLocalPosition(C);
        break;
    case SpriteDrawMode::Tiled:
        // The fixed scale of 100 cancels the 0.01 in the size, so the tiled area covers the rect
        // whatever the sprite's ppu.
        t.SetLocalScale({100, 100, 1});
        r->SetSize({W * 0.01f, H * 0.01f});
        t.SetLocalPosition(C);
        break;
    }
}

void ZenthoImage::SetDefaultMat()
{
    // Dropped here because SharedMaterial returns early, keeping the copy, when there is no
    // renderer or the material is already set.
    _instancedMat.reset();
    SharedMaterial(_defaultMat);
}

void ZenthoImage::SetDefaultFillMat()
{
    // The values are read from the present material before the old copy is let go, so that a second
    // call keeps them.
    const float start = _start(), extent = _extent(), amount = _fillAmount(), fade = _fadeSize();
    const Vec2 center = _center(), radius = _radius();
    const bool reverse = _reverse();
    SpriteRenderer* r = _spriteRenderer.Get();
    if (_instancedMat) {
        if (r && r->material == _instancedMat)
            r->material.reset();
        _instancedMat.reset();
    }
    // A copy of _fillMat is used so that the writes below do not reach the other users of that
    // material.
    auto made = _fillMat ? std::make_shared<Material>(*_fillMat) : Material::Make(ShaderKind::Fill);
    if (_fillMode != FillMode::None) {
        const char* modes[3] = {"_FILLMODE_HORIZONTAL", "_FILLMODE_VERTICAL", "_FILLMODE_RADIAL"};
        for (int i = 0; i < 3; ++i) {
            // The enum starts at None = 0, so mode n owns entry n - 1: Vertical (2) enables index
            // 1 and the other two are switched off, which clears a mode keyword copied from
            // _fillMat.
            if (i + 1 == int(_fillMode))
                made->EnableKeyword(modes[i]);
            else
                made->DisableKeyword(modes[i]);
        }
        made->SetFloat("_Start", start);
        made->SetFloat("_Extent", extent);
        made->SetFloat("_FillAmount", amount);
        made->SetFloat("_FadeSize", fade);
        if (_fillMode == FillMode::Radial)
            made->SetVector("_CenterAndRadius", {center.x, center.y, radius.x, radius.y});
        if (reverse)
            made->EnableKeyword("_REVERSE_ON");
        else
            made->DisableKeyword("_REVERSE_ON");
    }
    _instancedMat = made;
    if (r)
        r->material = made;
    else
        L::e("UI", "Missing sprite renderer");
}

} // namespace zb
