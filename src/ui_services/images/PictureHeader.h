#pragma once
/// PictureHeader: what a picture from outside claims to be, read from its header before a byte of it
/// is decoded. A decoder allocates whatever the header asks for, so a picture of a few dozen bytes can
/// claim 65535 pixels a side; the remote pictures decode only what this reads as a PNG, JPEG, BMP,
/// WebP or SVG of bounded size. A GIF is read for its size but never decoded, since the decoder
/// corrupts memory on some crafted frames. Pure and thread-safe.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zb {

struct PictureHeader {
    static constexpr uint32_t kMaxSide = 4096;
    static constexpr uint64_t kMaxPixels = uint64_t(2048) * 2048;

    const char* format = ""; ///< "PNG", "JPEG", "GIF", "BMP", "WebP" or "SVG"
    uint32_t width = 0, height = 0;

    /// The format and the largest size that the header gives (for a GIF, its screen's or its first
    /// frame's; for an SVG, any svg element's, rounded up); nothing for another format, a header cut
    /// short, or bytes that a decoder could take for two formats.
    static std::optional<PictureHeader> Read(std::span<const uint8_t> bytes);
    /// Why the bytes must not be decoded (an unknown format, too many pixels, a GIF), or empty when
    /// they may be.
    static std::string Refusal(std::span<const uint8_t> bytes);
};

} // namespace zb
