#pragma once
/// Where a line may break, by the Unicode line breaking rules (between Chinese characters, never
/// before closing punctuation, after spaces and hyphens in words).
#include <cstdint>
#include <string_view>
#include <vector>

namespace zb {

enum class BreakKind : uint8_t { Must, Allow, None };

/// One entry for each character: may the line break after it?
std::vector<BreakKind> FindLineBreaks(std::u32string_view text);

} // namespace zb
