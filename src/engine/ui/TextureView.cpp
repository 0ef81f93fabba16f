/*
 * Paints one quad over its rect in the graphic's colour, or nothing without a texture, and calls
 * Changed() only when the texture pointer or the uv rect differs.
 */
#include "engine/ui/TextureView.h"

namespace zb {

void TextureView::SetTexture(std::shared_ptr<Texture> texture)
{
    if (texture != _texture) {
        _texture = std::move(texture);
        Changed();
    }
}

void TextureView::SetUvRect(Rect uv)
{
    if (!(uv == _uvRect)) {
        _uvRect = uv;
        Changed();
    }
}

void TextureView::Populate(UiPainter& painter)
{
    if (_texture)
        painter.Quad(painter.LocalRect(), _uvRect, DrawColor(), _texture.get());
}

} // namespace zb
