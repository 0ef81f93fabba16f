#pragma once
/// Image: RGBA8 pixels in memory, rows from the top. Straight (not premultiplied) alpha.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace zb {

/// Takes memory with calloc, which hands out fresh pages from the system already zeroed, and leaves
/// value-initialised bytes as they come: a large image that is mostly transparent (the UI atlas) then
/// costs memory only where something was drawn. The pixels are sized once and never resized, so no
/// recycled storage is ever taken for zeros.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&)
    {}
    T* allocate(size_t n)
    {
        if (void* p = std::calloc(n, sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) { std::free(p); }
    template <class U>
    void construct(U*) noexcept
    {} // zero already
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    bool operator==(const ZeroedAllocator&) const = default;
};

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
    std::vector<uint8_t, ZeroedAllocator<uint8_t>> _pixels;
};

} // namespace zb
