#pragma once
/// UTF-8 encoding of one character, and decoding for text layout: every invalid, overlong, surrogate or truncated
/// sequence becomes one U+FFFD (one for each maximal invalid part), so bad input still shows where it was.
#include <string>
#include <string_view>

namespace zb {

inline constexpr char32_t kReplacementChar = 0xFFFD;

/// Appends the UTF-8 form of `c` (at most U+10FFFF) to `out`.
void EncodeUtf8(char32_t c, std::string& out);

/// Appends the characters of `text` to `out`.
void DecodeUtf8(std::string_view text, std::u32string& out);

} // namespace zb
