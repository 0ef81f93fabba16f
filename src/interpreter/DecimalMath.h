#pragma once
/// Arithmetic of the 96-bit scaled decimal as C# does it: exact sums, differences and products
/// rounded half to even into 28 places, quotients to 28 significant places, remainders with the
/// dividend's sign. A result outside the range raises the overflow error; a zero divisor the
/// divide-by-zero error.
#include <optional>
#include <string_view>

#include "framework/reflection/Decimal.h"

namespace zb::interpreter::DecimalMath {

Decimal Add(const Decimal& a, const Decimal& b);
Decimal Subtract(const Decimal& a, const Decimal& b);
Decimal Multiply(const Decimal& a, const Decimal& b);
Decimal Divide(const Decimal& a, const Decimal& b);
Decimal Remainder(const Decimal& a, const Decimal& b);
Decimal Negate(const Decimal& a);
/// The text of a decimal literal (digits with at most one point) as C# reads it: digits beyond
/// what 96 bits and 28 places hold are rounded half to even; nullopt when it does not parse or
/// its integer part does not fit.
std::optional<Decimal> ParseLiteral(std::string_view text);

} // namespace zb::interpreter::DecimalMath
