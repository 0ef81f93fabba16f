/*
 * Allocates zeroed texels, at least 1 x 1, and releases the GPU texture on destruction.
 */
#include "engine/render/DataTexture.h"

#include <algorithm>

#include "engine/render/GpuResources.h"

namespace zb {

DataTexture::DataTexture(int width, int height, DataFormat format)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _format(format),
      _texels(size_t(_width) * size_t(_height), Vec4(0))
{}

DataTexture::~DataTexture()
{
    // A zero handle means there is nothing to release.
    if (gpuHandle)
        GpuResources::Release(gpuGeneration, GpuResources::Kind::Texture, gpuHandle);
}

} // namespace zb
