#pragma once
/// Image: RGBA8 pixels in memory, rows from the top. Straight (not premultiplied) alpha.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zb {

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = {0, 0, 0, 0});

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }
    uint8_t* Row(int y) { return _pixels.data() + size_t(y) * size_t(_width) * 4; }
    const uint8_t* Row(int y) const { return _pixels.data() + size_t(y) * size_t(_width) * 4; }
    uint8_t* Data() { return _pixels.data(); }
    const uint8_t* Data() const { return _pixels.data(); }
    /// Packed like Color::Packed: 0xAABBGGRR (the bytes R, G, B, A in memory).
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t rgba);
    /// Copies `source` with its top-left corner at (x, y), clipped to this image.
    void Blit(const Image& source, int x, int y);

    /// Writes a PNG; false with a logged reason when it cannot.
    bool SavePng(const std::string& path) const;
    /// Reads a PNG or other raster file; empty on failure.
    static Image Load(const std::string& path);
    /// Decodes a PNG or other raster file held in memory; empty on failure, and for a PNG that
    /// claims more than kMaxDecodedSide pixels on a side (bytes from outside must not make it
    /// allocate gigabytes).
    static Image Decode(std::span<const uint8_t> bytes);
    /// The image as a PNG file's bytes; empty (with a logged reason) when it cannot.
    std::vector<uint8_t> EncodePng() const;

    static constexpr int kMaxDecodedSide = 8192;

private:
    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
};

} // namespace zb
