#include "ui_services/images/PictureHeader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace zb {
namespace {

using Bytes = std::span<const uint8_t>;

bool StartsWith(Bytes bytes, const char* magic, size_t at = 0)
{
    const size_t n = std::strlen(magic);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

uint32_t Be16(Bytes b, size_t at)
{
    return uint32_t(b[at]) << 8 | b[at + 1];
}
uint32_t Be32(Bytes b, size_t at)
{
    return Be16(b, at) << 16 | Be16(b, at + 2);
}
uint32_t Le16(Bytes b, size_t at)
{
    return uint32_t(b[at + 1]) << 8 | b[at];
}
uint32_t Le24(Bytes b, size_t at)
{
    return uint32_t(b[at + 2]) << 16 | Le16(b, at);
}
uint32_t Le32(Bytes b, size_t at)
{
    return Le16(b, at + 2) << 16 | Le16(b, at);
}

std::optional<PictureHeader> Png(Bytes b)
{
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 || !StartsWith(b, "IHDR", 12))
        return std::nullopt;
    return PictureHeader{"PNG", Be32(b, 16), Be32(b, 20)};
}

/// The first frame's size: a JPEG decoder takes it from the first start-of-frame marker.
std::optional<PictureHeader> Jpeg(Bytes b)
{
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return std::nullopt;
    for (size_t at = 2; at + 4 <= b.size();) {
        if (b[at] != 0xFF)
            return std::nullopt;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) { // fill
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) // the end, or data before any frame
            return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
            return at + 9 <= b.size() ? std::optional(PictureHeader{"JPEG", Be16(b, at + 7), Be16(b, at + 5)})
                                      : std::nullopt;
        const uint32_t length = Be16(b, at + 2);
        if (length < 2)
            return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

/// Skips a GIF's data sub-blocks from `at`; the position after the terminator, or 0 when cut.
size_t SkipSubBlocks(Bytes b, size_t at)
{
    while (at < b.size()) {
        const size_t n = b[at];
        at += 1 + n;
        if (n == 0)
            return at;
    }
    return 0;
}

/// The larger of the logical screen and every frame. A GIF decoder passes over bytes that start no
/// block, and takes the next frame where one fails, so any frame may be the one it draws: the whole
/// file must be well formed blocks up to its end marker.
std::optional<PictureHeader> Gif(Bytes b)
{
    if ((!StartsWith(b, "GIF87a") && !StartsWith(b, "GIF89a")) || b.size() < 13)
        return std::nullopt;
    PictureHeader header{"GIF", Le16(b, 6), Le16(b, 8)};
    size_t at = 13;
    if (b[10] & 0x80)
        at += 3 * (size_t(2) << (b[10] & 0x07));
    bool frame = false;
    while (at < b.size()) {
        if (b[at] == 0x3B) // the end
            return frame ? std::optional(header) : std::nullopt;
        if (b[at] == 0x21) { // an extension
            at = at + 2 <= b.size() ? SkipSubBlocks(b, at + 2) : 0;
        } else if (b[at] == 0x2C) { // a frame: descriptor, colours, code size, data
            if (at + 11 > b.size())
                return std::nullopt;
            header.width = std::max(header.width, Le16(b, at + 5));
            header.height = std::max(header.height, Le16(b, at + 7));
            const uint8_t flags = b[at + 9];
            at += 10;
            if (flags & 0x80)
                at += 3 * (size_t(2) << (flags & 0x07));
            if (at >= b.size() || b[at] < 2 || b[at] > 8)
                return std::nullopt;
            at = SkipSubBlocks(b, at + 1);
            frame = true;
        } else {
            return std::nullopt;
        }
        if (at == 0)
            return std::nullopt;
    }
    return std::nullopt; // no end marker: cut short
}

std::optional<PictureHeader> Bmp(Bytes b)
{
    if (!StartsWith(b, "BM") || b.size() < 26)
        return std::nullopt;
    if (Le32(b, 14) == 12) // the old header: 16-bit sides
        return PictureHeader{"BMP", Le16(b, 18), Le16(b, 20)};
    const auto width = int32_t(Le32(b, 18)), height = int32_t(Le32(b, 22));
    if (width <= 0 || height == INT32_MIN)
        return std::nullopt;
    return PictureHeader{"BMP", uint32_t(width), uint32_t(height < 0 ? -height : height)};
}

std::optional<PictureHeader> WebP(Bytes b)
{
    if (!StartsWith(b, "RIFF") || !StartsWith(b, "WEBP", 8) || b.size() < 30)
        return std::nullopt;
    if (StartsWith(b, "VP8 ", 12))
        return PictureHeader{"WebP", Le16(b, 26) & 0x3FFF, Le16(b, 28) & 0x3FFF};
    if (StartsWith(b, "VP8L", 12)) {
        const uint32_t bits = Le32(b, 21);
        return PictureHeader{"WebP", (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
    }
    if (StartsWith(b, "VP8X", 12))
        return PictureHeader{"WebP", Le24(b, 24) + 1, Le24(b, 27) + 1};
    return std::nullopt;
}

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// The decoder takes any text that holds "<svg" in its first 4095 bytes for an SVG, before it
/// tries a WebP, and before any format it does not know at once.
bool HoldsSvgTag(Bytes b)
{
    const std::string_view head(reinterpret_cast<const char*>(b.data()), std::min<size_t>(b.size(), 4095));
    return head.find("<svg") != std::string_view::npos;
}

/// A length of an SVG attribute in pixels (96 a inch); 0 for a percentage, nothing for a unit
/// whose size depends on what the picture says elsewhere (em, ex) or for no number right at the
/// start (the decoder reads none after white space).
std::optional<double> SvgPixels(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    std::string_view unit = text.substr(size_t(end - text.data()));
    while (!unit.empty() && IsXmlSpace(unit.back()))
        unit.remove_suffix(1);
    static constexpr std::pair<std::string_view, double> kUnits[] = {
        {"", 1}, {"px", 1}, {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}, {"%", 0}};
    for (const auto& [name, pixels] : kUnits)
        if (unit == name)
            return value * pixels;
    return std::nullopt;
}

/// The attributes of a start tag as the SVG decoder reads them: a name ends at white space or "=",
/// the character after it is passed over, and the value is what stands between the next quote and
/// its match.
std::vector<std::pair<std::string_view, std::string_view>> TagAttributes(std::string_view tag)
{
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    size_t at = 0;
    while (at < tag.size()) {
        while (at < tag.size() && IsXmlSpace(tag[at]))
            ++at;
        if (at >= tag.size() || tag[at] == '/')
            break;
        const size_t name = at;
        while (at < tag.size() && !IsXmlSpace(tag[at]) && tag[at] != '=')
            ++at;
        const std::string_view attribute = tag.substr(name, at - name);
        if (at < tag.size())
            ++at;
        while (at < tag.size() && tag[at] != '"' && tag[at] != '\'')
            ++at;
        if (at >= tag.size())
            break;
        const char quote = tag[at++];
        const size_t value = at;
        while (at < tag.size() && tag[at] != quote)
            ++at;
        attributes.emplace_back(attribute, tag.substr(value, at - value));
        if (at < tag.size())
            ++at;
    }
    return attributes;
}

/// Whether a view box holds four numbers: at a shorter one the decoder stops reading the element's
/// attributes, and the width and height after it go unread.
bool IsFullViewBox(std::string_view box)
{
    const char* at = box.data();
    const char* const last = box.data() + box.size();
    for (int i = 0; i < 4; ++i) {
        while (at < last && (IsXmlSpace(*at) || *at == ','))
            ++at;
        double number = 0;
        const auto [end, error] = std::from_chars(at, last, number);
        if (error != std::errc() || !std::isfinite(number))
            return false;
        at = end;
    }
    return true;
}

/// An SVG is drawn at the width and height of its last svg element, or, where that lacks them, at a
/// size that its view box or even its drawing decides. So every svg element must give both in
/// measurable units, and the largest of them is the picture's size. Elements are found as the
/// decoder finds them: a tag runs from "<" to the next ">", and its name is the text up to white space.
std::optional<PictureHeader> Svg(Bytes b)
{
    constexpr size_t kMaxAttributes = 30; // a decoder reads a limited number
    size_t first = 0;
    if (StartsWith(b, "\xEF\xBB\xBF"))
        first = 3;
    while (first < b.size() && IsXmlSpace(char(b[first])))
        ++first;
    if (first >= b.size() || b[first] != '<' || !HoldsSvgTag(b))
        return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(b.data()), b.size());
    text = text.substr(0, text.find('\0')); // the decoder reads a C string
    double width = 0, height = 0;
    bool any = false;
    for (size_t open = text.find('<'); open != std::string_view::npos;) {
        const size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos)
            break; // a tag that never ends is never read
        std::string_view tag = text.substr(open + 1, close - open - 1);
        open = text.find('<', close + 1);
        while (!tag.empty() && IsXmlSpace(tag.front()))
            tag.remove_prefix(1);
        size_t nameEnd = 0;
        while (nameEnd < tag.size() && !IsXmlSpace(tag[nameEnd]))
            ++nameEnd;
        if (tag.substr(0, nameEnd) != "svg")
            continue;
        const auto attributes = TagAttributes(tag.substr(nameEnd));
        if (attributes.size() > kMaxAttributes)
            return std::nullopt;
        std::optional<double> w, h;
        for (const auto& [name, value] : attributes) {
            if (name == "width")
                w = SvgPixels(value);
            else if (name == "height")
                h = SvgPixels(value);
            else if (name == "viewBox" && !IsFullViewBox(value))
                return std::nullopt;
        }
        if (!w || !h || !(*w >= 1) || !(*h >= 1))
            return std::nullopt; // a percentage, a unit of the text, or no size of its own
        width = std::max(width, *w);
        height = std::max(height, *h);
        any = true;
    }
    if (!any)
        return std::nullopt;
    const auto side = [](double v) { return uint32_t(std::ceil(std::min(v, 1e9))); }; // a part pixel is drawn too
    return PictureHeader{"SVG", side(width), side(height)};
}

} // namespace

std::optional<PictureHeader> PictureHeader::Read(std::span<const uint8_t> bytes)
{
    const bool svgTag = HoldsSvgTag(bytes);
    for (auto* reader : {Png, Jpeg, Gif, Bmp, WebP})
        if (auto header = reader(bytes))
            return svgTag ? std::nullopt : header; // which decoder would take it depends on its checks
    return Svg(bytes);
}

std::string PictureHeader::Refusal(std::span<const uint8_t> bytes)
{
    const auto header = Read(bytes);
    if (!header)
        return "not a PNG, JPEG, GIF, BMP, WebP or SVG picture of known size";
    if (header->width == 0 || header->height == 0 || header->width > kMaxSide || header->height > kMaxSide ||
        uint64_t(header->width) * header->height > kMaxPixels)
        return fmt::format("a {} of {} x {} pixels is larger than a picture may be", header->format, header->width,
                           header->height);
    // The GIF decoder frees memory it never allocated on some crafted frames: no GIF from outside
    // reaches it.
    if (std::string_view(header->format) == "GIF")
        return "a GIF is not decoded";
    return {};
}

} // namespace zb
