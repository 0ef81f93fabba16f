#include "engine/text/LineBreaks.h"

#include <linebreak.h>

namespace zb {

namespace {

bool IsRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

/// The library's version here aborts on regional indicators (flag halves) and on U+FFFF. They are
/// classified as a pictograph and as the replacement character instead, and flags are kept whole.
std::u32string Classifiable(std::u32string_view text)
{
    std::u32string out(text);
    for (char32_t& c : out)
        if (IsRegionalIndicator(c))
            c = 0x1F600;
        else if (c == 0xFFFF)
            c = 0xFFFD;
    return out;
}

void KeepFlagsWhole(std::u32string_view text, std::vector<char>& raw)
{
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (IsRegionalIndicator(text[i]) && IsRegionalIndicator(text[i + 1])) {
            raw[i] = LINEBREAK_NOBREAK;
            ++i;
        }
}

} // namespace

std::vector<BreakKind> FindLineBreaks(std::u32string_view text)
{
    static const bool initialised = (init_linebreak(), true);
    (void)initialised;
    std::vector<char> raw(text.size());
    static_assert(sizeof(char32_t) == sizeof(utf32_t));
    const std::u32string classifiable = Classifiable(text);
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(classifiable.data()), classifiable.size(), nullptr,
                         raw.data());
    KeepFlagsWhole(text, raw);
    std::vector<BreakKind> kinds(text.size());
    for (size_t i = 0; i < raw.size(); ++i)
        kinds[i] = raw[i] == LINEBREAK_MUSTBREAK    ? BreakKind::Must
                   : raw[i] == LINEBREAK_ALLOWBREAK ? BreakKind::Allow
                                                    : BreakKind::None;
    return kinds;
}

} // namespace zb
