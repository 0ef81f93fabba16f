/*
 * Splits text at colour tags and decodes the pieces between them, giving each character the colour
 * on top of a stack. ParseRichText walks the bytes and keeps the stack, ReadOpenTag recognises
 * opening tags and Append adds each literal piece. Splitting at '<' never cuts a character, as
 * that byte can't occur inside a UTF-8 sequence.
 */
#include "engine/text/RichText.h"

#include "engine/text/Utf8.h"

#include <charconv>

namespace zb {

namespace {

constexpr std::string_view kOpen = "<color=#";
constexpr std::string_view kClose = "</color>";

/// Reads `<color=#...>` at the start of `s`: its length and colour, or 0 when it is not one.
size_t ReadOpenTag(std::string_view s, Color& color)
{
    if (!s.starts_with(kOpen))
        return 0;
    const size_t end = s.find('>', kOpen.size());
    const size_t digits = end == std::string_view::npos ? 0 : end - kOpen.size();
    if (digits != 6 && digits != 8)
        return 0;
    float channels[4] = {1, 1, 1, 1};
    for (size_t k = 0; k < digits / 2; ++k) {
        const char* first = s.data() + kOpen.size() + 2 * k;
        unsigned value = 0;
        const auto [last, error] = std::from_chars(first, first + 2, value, 16);
        // Both digits must be read: in "1G" parsing stops after one, so the tag is rejected and
        // shown as text.
        if (error != std::errc() || last != first + 2)
            return 0;
        channels[k] = float(value) / 255.0f;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return end + 1;
}

void Append(StyledText& out, std::string_view bytes, Color color)
{
    DecodeUtf8(bytes, out.chars);
    // Only the new characters get this colour, and the two vectors keep equal lengths.
    out.colors.resize(out.chars.size(), color);
}

} // namespace

StyledText ParseRichText(std::string_view text, Color base, bool tags)
{
    StyledText out;
    std::vector<Color> stack{base};
    size_t literalStart = 0;
    for (size_t i = 0; tags && i < text.size(); ++i) {
        if (text[i] != '<')
            continue;
        Color color;
        size_t tagLength = ReadOpenTag(text.substr(i), color);
        const bool opens = tagLength > 0;
        // The base colour is never popped, so a stray closing tag stays literal.
        if (!opens && stack.size() > 1 && text.substr(i).starts_with(kClose))
            tagLength = kClose.size();
        if (tagLength == 0)
            continue;
        Append(out, text.substr(literalStart, i - literalStart), stack.back());
        if (opens)
            stack.push_back(color);
        else
            stack.pop_back();
        // Skips the tag: after a 15-byte one at index 1, the loop resumes at 16.
        i += tagLength - 1;
        literalStart = i + 1;
    }
    Append(out, text.substr(literalStart), stack.back());
    return out;
}

} // namespace zb
