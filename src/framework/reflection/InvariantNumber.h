#pragma once
/// Numbers printed and parsed the same in every locale. The general format prints a number with
/// at most `precision` significant digits, in fixed notation when its exponent lies in
/// [-4, precision) and as "1E+20" or "1.5E-05" otherwise; "NaN", "Infinity", "-Infinity".
#include <optional>
#include <string>
#include <string_view>

namespace zb::InvariantNumber {

std::string General(double value, int precision);
/// The general format with 7 (float) or 15 (double) digits, or 9 / 17 when fewer would not read
/// back as the same value.
std::string RoundTrip(float value);
std::string RoundTrip(double value);
/// Decimal digits with an optional sign, '.', fraction, exponent and ',' group separators in the
/// integer part; surrounding blanks allowed. An overflow gives an infinity.
std::optional<double> ParseDouble(std::string_view text);
/// An optional sign and decimal digits, surrounding blanks allowed; nullopt outside the range.
std::optional<__int128> ParseInteger(std::string_view text);

} // namespace zb::InvariantNumber
