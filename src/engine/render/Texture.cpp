/*
 * Holds an image and tracks how far its GPU copy lags behind. MarkDirty gathers changes into one
 * rectangle, TakeDirty hands that over and empties it, and NeedsGpuCreate says when the copy must
 * be made afresh.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <utility>

#include "engine/render/GpuResources.h"

namespace zb {

// The sizes are read from _image because the parameter has already been moved from; this needs
// _image declared before them.
Texture::Texture(Image image, TextureFilter filter)
    : _image(std::move(image)),
      _width(_image.Width()),
      _height(_image.Height()),
      _residentRows(_height),
      _filter(filter)
{}

Texture::Texture(int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)), _residentRows(_height), _renderTarget(true)
{}

std::shared_ptr<Texture> Texture::RenderTarget(int width, int height)
{
    return std::shared_ptr<Texture>(new Texture(width, height));
}

Texture::~Texture()
{
    GpuResources::Release(gpuGeneration, GpuResources::Kind::Texture, gpuHandle);
    GpuResources::Release(gpuGeneration, GpuResources::Kind::Framebuffer, gpuFramebuffer);
    GpuResources::Release(gpuGeneration, GpuResources::Kind::Renderbuffer, gpuDepth);
}

void Texture::ReleaseDrawingBuffers()
{
    // Zeroing the names keeps the destructor from releasing them a second time; gpuHandle is kept,
    // and the picture with it.
    GpuResources::Release(gpuGeneration, GpuResources::Kind::Framebuffer, std::exchange(gpuFramebuffer, 0));
    GpuResources::Release(gpuGeneration, GpuResources::Kind::Renderbuffer, std::exchange(gpuDepth, 0));
}

bool Texture::NeedsGpuCreate() const
{
    return gpuHandle == 0 || gpuGeneration != GpuResources::Generation() ||
           (!_renderTarget && gpuRows != _residentRows);
}

void Texture::SetResidentRows(int rows)
{
    if (_renderTarget)
        return;
    _residentRows = std::clamp(rows, 1, _height);
}

void Texture::MarkDirty(int x, int y, int w, int h)
{
    const int x0 = std::clamp(x, 0, _width), y0 = std::clamp(y, 0, _height);
    const int x1 = std::clamp(x + w, 0, _width), y1 = std::clamp(y + h, 0, _height);
    if (x1 <= x0 || y1 <= y0)
        return;
    // An empty area sits at 0, 0, so a union with it would stretch a change at 100, 100 back to
    // the corner.
    if (_dirty.Empty())
        _dirty = {x0, y0, x1, y1};
    else
        _dirty = {std::min(_dirty.x0, x0), std::min(_dirty.y0, y0), std::max(_dirty.x1, x1), std::max(_dirty.y1, y1)};
    ++_version;
}

Texture::DirtyArea Texture::TakeDirty()
{
    return std::exchange(_dirty, DirtyArea{});
}

} // namespace zb
