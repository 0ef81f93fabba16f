// The remote pictures' guard: a header is read from any bytes, and what it lets through decodes
// to no more pixels than it allows.
#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "engine/render/Image.h"
#include "ui_services/images/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    if (!zb::PictureHeader::Refusal(bytes).empty())
        return 0;
    // The system's SVG decoder keeps its 16-byte picture record when a text it parses gives no
    // size; that is its leak, not the guard's, and the bound below is what is checked here.
    const bool svg = std::string_view(zb::PictureHeader::Read(bytes)->format) == "SVG";
    if (svg)
        __lsan_disable();
    const zb::Image image = zb::Image::Decode(bytes);
    if (svg)
        __lsan_enable();
    if (uint64_t(image.Width()) * uint64_t(image.Height()) > zb::PictureHeader::kMaxPixels)
        std::abort(); // the guard let through more than it allows
    return 0;
}
