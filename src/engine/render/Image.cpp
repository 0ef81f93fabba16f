/*
 * Moves pixels between memory and image files through SDL surfaces. Load and Decode both end in
 * FromSurface, which converts whatever was read to RGBA and copies it into an Image. SavePng and
 * EncodePng go the other way, wrapping the pixels in a surface without copying them; EncodePng
 * writes through a small SDL stream, made of the Growing functions, that appends to a vector.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/Log.h"

namespace zb {

Image::Image(int width, int height, Color fill)
    : _width(std::max(0, width)), _height(std::max(0, height)), _pixels(size_t(_width) * size_t(_height) * 4)
{
    const uint32_t rgba = fill.Packed();
    if (rgba == 0)
        return; // the bytes come zeroed
    for (size_t i = 0; i < _pixels.size(); i += 4)
        std::memcpy(&_pixels[i], &rgba, 4);
}

uint32_t Image::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return 0;
    uint32_t rgba;
    std::memcpy(&rgba, Row(y) + size_t(x) * 4, 4);
    return rgba;
}

void Image::SetPixel(int x, int y, uint32_t rgba)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return;
    std::memcpy(Row(y) + size_t(x) * 4, &rgba, 4);
}

void Image::Blit(const Image& source, int x, int y)
{
    // The overlap, in this image's coordinates. A source 10 wide put at x = -3 on an image 8 wide
    // gives x0 = 0 and x1 = 7: seven pixels are copied, from source column 3 on.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(_width, x + source._width), y1 = std::min(_height, y + source._height);
    if (x1 <= x0 || y1 <= y0)
        return;
    for (int row = y0; row < y1; ++row)
        std::memcpy(Row(row) + size_t(x0) * 4, source.Row(row - y) + size_t(x0 - x) * 4, size_t(x1 - x0) * 4);
}

bool Image::SavePng(const std::string& path) const
{
    if (Empty()) {
        Log::Warn("render", "cannot save an empty image as {}", path);
        return false;
    }
    // The surface borrows the pixels, so freeing it leaves them alone. The const_cast is there
    // because SDL takes a non-const pointer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(Data()), _width, _height, 32,
                                                              _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warn("render", "cannot save {}: {}", path, SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok)
        Log::Warn("render", "cannot save {}: {}", path, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

namespace {

/// Takes the surface (freed here) as RGBA8.
Image FromSurface(SDL_Surface* loaded)
{
    // Both callers pass SDL_image's result on unchecked, so a failed load arrives here as null.
    if (!loaded)
        return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return {};
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Row by row, since a surface's pitch may be wider than its pixels while an Image has no
    // padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.Row(y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

uint32_t BigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

/// A PNG whose header asks for more pixels than we decode.
bool IsOversizedPng(std::span<const uint8_t> bytes)
{
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes are the signature (8), the first chunk's length and type (4 each), then width
    // and height (4 each, big-endian). Anything shorter or not a PNG is left for the decoder to
    // judge.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return false;
    const uint32_t width = BigEndian32(bytes.data() + 16), height = BigEndian32(bytes.data() + 20);
    return width > uint32_t(Image::kMaxDecodedSide) || height > uint32_t(Image::kMaxDecodedSide);
}

Sint64 GrowingSize(SDL_RWops* rw)
{
    // Data is only ever appended, so the size is also the write position that GrowingSeek reports.
    return Sint64(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}

Sint64 GrowingSeek(SDL_RWops* rw, Sint64 offset, int whence)
{
    // The PNG writer only ever asks where it is.
    return whence == RW_SEEK_CUR && offset == 0 ? GrowingSize(rw) : -1;
}

size_t GrowingWrite(SDL_RWops* rw, const void* data, size_t size, size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    // SDL expects the number of objects written, not bytes.
    return count;
}

size_t NoRead(SDL_RWops*, void*, size_t, size_t)
{
    return 0;
}

int CloseGrowing(SDL_RWops* rw)
{
    // Frees the stream alone; the vector belongs to EncodePng.
    SDL_FreeRW(rw);
    return 0;
}

} // namespace

Image Image::Load(const std::string& path)
{
    return FromSurface(IMG_Load(path.c_str()));
}

Image Image::Decode(std::span<const uint8_t> bytes)
{
    // SDL_RWFromConstMem takes its length as an int, hence the upper bound.
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX) || IsOversizedPng(bytes))
        return {};
    return FromSurface(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1));
}

std::vector<uint8_t> Image::EncodePng() const
{
    std::vector<uint8_t> out;
    if (Empty()) {
        Log::Warn("render", "cannot encode an empty image");
        return out;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(Data()), _width, _height, 32,
                                                              _width * 4, SDL_PIXELFORMAT_RGBA32);
    // Allocated only once there is a surface, so one null test covers both failures.
    SDL_RWops* rw = surface ? SDL_AllocRW() : nullptr;
    if (!rw) {
        Log::Warn("render", "cannot encode an image: {}", SDL_GetError());
        if (surface)
            SDL_FreeSurface(surface);
        return out;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = GrowingSize;
    rw->seek = GrowingSeek;
    rw->read = NoRead;
    rw->write = GrowingWrite;
    rw->close = CloseGrowing;
    rw->hidden.unknown.data1 = &out;
    // The 1 hands the stream over to be closed through CloseGrowing, so it is not freed here.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        Log::Warn("render", "cannot encode an image: {}", IMG_GetError());
        // Drops a half-written file, because callers read empty as failure.
        out.clear();
    }
    SDL_FreeSurface(surface);
    return out;
}

} // namespace zb
