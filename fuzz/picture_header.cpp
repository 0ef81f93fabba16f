// The remote pictures' guard: a header is read from any bytes, and what it lets through decodes
// to no more pixels than it allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/render/Image.h"
#include "ui_services/images/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    if (!zb::PictureHeader::Refusal(bytes).empty())
        return 0;
    const zb::Image image = zb::Image::Decode(bytes);
    if (uint64_t(image.Width()) * uint64_t(image.Height()) > zb::PictureHeader::kMaxPixels)
        std::abort(); // the guard let through more than it allows
    return 0;
}
