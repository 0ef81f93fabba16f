#pragma once
/// TextureView: draws a whole texture, or the part `uvRect` of it, over its rect. It shows render
/// textures (a 3D model inside a panel) and textures loaded from elsewhere.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace zb {

class TextureView : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture);
    Rect UvRect() const { return _uvRect; }
    void SetUvRect(Rect uv);

    void Populate(UiPainter& painter) override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

} // namespace zb
