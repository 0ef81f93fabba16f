#include "framework/reflection/Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zb {
namespace {

using u128 = unsigned __int128;
constexpr u128 kLimit = u128(1) << 96;

u128 Pow10(int n)
{
    u128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

} // namespace

std::optional<Decimal> Decimal::Make(u128 mantissa, int scale, bool negative)
{
    if (mantissa >= kLimit || scale < 0 || scale > kMaxScale)
        return std::nullopt;
    Decimal d;
    d._mantissa = mantissa;
    d._scale = scale;
    d._negative = negative && mantissa != 0;
    return d;
}

Decimal Decimal::FromInt64(int64_t v)
{
    u128 m = v < 0 ? u128(-(v + 1)) + 1 : u128(v);
    return *Make(m, 0, v < 0);
}

Decimal Decimal::FromUInt64(uint64_t v)
{
    return *Make(u128(v), 0, false);
}

std::optional<Decimal> Decimal::FromDouble(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    // Mantissa digits "d.dddddddddddddd" and a decimal exponent.
    std::string_view s(buf);
    bool negative = s.front() == '-';
    if (negative)
        s.remove_prefix(1);
    size_t e = s.find('e');
    int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.')
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // value = 0.digits... * 10^(exponent + 1)
    int scale = int(digits.size()) - 1 - exponent;
    if (scale < 0) {
        if (int(digits.size()) - scale > 29)
            return std::nullopt;
        digits.append(size_t(-scale), '0');
        scale = 0;
    }
    while (scale > kMaxScale) {
        if (digits.size() <= 1) // underflow to zero
            return Make(0, 0, false);
        digits.pop_back();
        --scale;
    }
    u128 m = 0;
    for (char c : digits) {
        m = m * 10 + u128(c - '0');
        if (m >= kLimit)
            return std::nullopt;
    }
    return Make(m, scale, negative);
}

std::optional<Decimal> Decimal::Parse(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    u128 m = 0;
    int scale = 0;
    bool point = false, any = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        any = true;
        m = m * 10 + u128(c - '0');
        if (m >= kLimit)
            return std::nullopt;
        if (point && ++scale > kMaxScale)
            return std::nullopt;
    }
    if (!any)
        return std::nullopt;
    return Make(m, scale, negative);
}

double Decimal::ToDouble() const
{
    double v = double(_mantissa) / double(Pow10(_scale));
    return _negative ? -v : v;
}

__int128 Decimal::RoundToInteger() const
{
    u128 div = Pow10(_scale);
    u128 q = _mantissa / div, r = _mantissa % div;
    u128 twice = r * 2;
    if (twice > div || (twice == div && (q & 1) != 0))
        ++q;
    return _negative ? -__int128(q) : __int128(q);
}

std::string Decimal::ToString() const
{
    std::string digits;
    u128 m = _mantissa;
    do {
        digits.insert(digits.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    if (_scale > 0) {
        if (int(digits.size()) <= _scale)
            digits.insert(0, size_t(_scale + 1) - digits.size(), '0');
        digits.insert(digits.size() - size_t(_scale), ".");
    }
    return IsNegative() ? "-" + digits : digits;
}

int Decimal::Compare(const Decimal& a, const Decimal& b)
{
    if (a.IsNegative() != b.IsNegative())
        return a.IsNegative() ? -1 : 1;
    // Bring both to the larger scale; 96 bits times 10^28 exceeds 128, so compare integer parts
    // first and then the remainders.
    int s = a._scale > b._scale ? a._scale : b._scale;
    u128 ai = a._mantissa / Pow10(a._scale), bi = b._mantissa / Pow10(b._scale);
    int sign = a.IsNegative() ? -1 : 1;
    if (ai != bi)
        return ai < bi ? -sign : sign;
    u128 af = (a._mantissa % Pow10(a._scale)) * Pow10(s - a._scale);
    u128 bf = (b._mantissa % Pow10(b._scale)) * Pow10(s - b._scale);
    if (af != bf)
        return af < bf ? -sign : sign;
    return 0;
}

} // namespace zb
