#pragma once
/// A 96-bit scaled decimal: an unsigned 96-bit mantissa, a sign and a scale of 0 to 28 decimal
/// places. The scale is kept ("1.50" stays "1.50"); equality and ordering compare the values.
/// Printing and parsing use the invariant form: optional '-', digits, optional '.' and digits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zb {

class Decimal {
public:
    static constexpr int kMaxScale = 28;

    Decimal() = default;
    static Decimal FromInt64(int64_t v);
    static Decimal FromUInt64(uint64_t v);
    /// The double rounded to 15 significant digits, like the platform's conversion; nullopt when
    /// it is not finite or lies outside the decimal range.
    static std::optional<Decimal> FromDouble(double v);
    /// Invariant text; nullopt when it does not parse or does not fit 96 bits.
    static std::optional<Decimal> Parse(std::string_view text);
    /// mantissa < 2^96 and scale <= 28, else nullopt.
    static std::optional<Decimal> Make(unsigned __int128 mantissa, int scale, bool negative);

    double ToDouble() const;
    /// Rounded to the nearest integer, halves to even.
    __int128 RoundToInteger() const;
    std::string ToString() const;

    unsigned __int128 Mantissa() const { return _mantissa; }
    int Scale() const { return _scale; }
    bool IsNegative() const { return _negative && _mantissa != 0; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return Compare(a, b) < 0; }
    static int Compare(const Decimal& a, const Decimal& b);

private:
    unsigned __int128 _mantissa = 0;
    int _scale = 0;
    bool _negative = false;
};

} // namespace zb
