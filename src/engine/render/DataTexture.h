#pragma once
/// DataTexture: a small texture of plain numbers (four floats a texel) for shaders that read data
/// rather than pictures. Kept in memory and uploaded whole when it changed; sampled texel by texel,
/// never filtered or repeated. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace zb {

enum class DataFormat { Half, Float, Rgba8 };

class DataTexture {
public:
    DataTexture(int width, int height, DataFormat format);
    ~DataTexture();
    DataTexture(const DataTexture&) = delete;
    DataTexture& operator=(const DataTexture&) = delete;

    /// The best format that the GPU can sample: half floats, else floats, else 8 bits a channel.
    static DataFormat BestFormat() { return DataFormat::Half; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    DataFormat Format() const { return _format; }
    /// Row by row, first row first; call MarkChanged after writing.
    std::vector<Vec4>& Texels() { return _texels; }
    const std::vector<Vec4>& Texels() const { return _texels; }
    void MarkChanged() { ++_version; }
    uint64_t Version() const { return _version; }

    // The device's bookkeeping (see GpuResources).
    uint32_t gpuHandle = 0;
    uint32_t gpuGeneration = 0;
    uint64_t gpuVersion = 0;

private:
    int _width, _height;
    DataFormat _format;
    std::vector<Vec4> _texels;
    uint64_t _version = 1;
};

} // namespace zb
