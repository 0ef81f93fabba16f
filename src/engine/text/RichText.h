#pragma once
/// Rich text: `<color=#RRGGBB>` and `<color=#RRGGBBAA>` ... `</color>` tags, nested, colour what
/// they enclose and take no room. Anything else between angle brackets is shown as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace zb {

/// Characters to lay out, each with its colour.
struct StyledText {
    std::u32string chars;
    std::vector<Color> colors;
};

/// Decodes `text` (invalid UTF-8 becomes U+FFFD); with `tags` false every character is literal.
StyledText ParseRichText(std::string_view text, Color base, bool tags);

} // namespace zb
