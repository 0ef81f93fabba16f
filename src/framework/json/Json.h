#pragma once
/// Reading and printing JSON text. The reader refuses malformed text, numbers out of the double
/// range (1e999), and nesting deeper than `kMaxJsonDepth`; the printer refuses NaN, infinities and
/// text that is not UTF-8. Both throw JsonError with the reason.
#include <string>
#include <string_view>

#include "framework/json/JsonValue.h"

namespace zb::Json {

inline constexpr int kMaxJsonDepth = 128;

JsonValue Parse(std::string_view text);
/// Compact form, keys in their order.
std::string Print(const JsonValue& value);

} // namespace zb::Json
