#include "engine/text/LineBreaks.h"

#include <linebreak.h>

namespace zb {

std::vector<BreakKind> FindLineBreaks(std::u32string_view text)
{
    static const bool initialised = (init_linebreak(), true);
    (void)initialised;
    std::vector<char> raw(text.size());
    static_assert(sizeof(char32_t) == sizeof(utf32_t));
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr, raw.data());
    std::vector<BreakKind> kinds(text.size());
    for (size_t i = 0; i < raw.size(); ++i)
        kinds[i] = raw[i] == LINEBREAK_MUSTBREAK    ? BreakKind::Must
                   : raw[i] == LINEBREAK_ALLOWBREAK ? BreakKind::Allow
                                                    : BreakKind::None;
    return kinds;
}

} // namespace zb
