#pragma once
/// Reads JSON text into plain Values: objects become maps in their order (a repeated key keeps its
/// last value where it first stood), arrays lists, whole numbers Int64 (UInt64 above its range,
/// Double beyond that), other numbers Double, with 1e999 and -1e999 read as infinities. Nesting
/// deeper than kMaxDepth, a cut text or garbage throws JsonSyntaxError with the offset.
#include <stdexcept>
#include <string_view>

#include "framework/reflection/Value.h"

namespace zb {

class JsonSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace JsonValueReader {

constexpr int kMaxDepth = 64;
Value Parse(std::string_view text);

} // namespace JsonValueReader
} // namespace zb
