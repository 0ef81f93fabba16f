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

Image Image::Load(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return {};
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.Row(y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace zb
