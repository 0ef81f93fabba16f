/*
 * Does exact decimal arithmetic on an integer mantissa, a power-of-ten scale and a sign. Each
 * binary operation widens its mantissas to 320 bits and computes there without loss. Normalize
 * then cuts the wide result back to what a Decimal can hold, rounding and raising Overflow as
 * needed; Negate and ParseLiteral go straight to Decimal::Make. Arithmetic errors are thrown,
 * while ParseLiteral reports a bad or too large literal as an empty optional.
 */
#include "interpreter/DecimalMath.h"

#include <algorithm>
#include <array>

#include "interpreter/ScriptError.h"

namespace zb::interpreter::DecimalMath {
namespace {

/// An unsigned integer of 320 bits, wide enough for a 96-bit mantissa times 10^56.
struct Wide {
    // Limb 0 is the least significant; carries run upward, while division and comparison start at
    // the top.
    std::array<uint32_t, 10> limb{};

    static Wide From(unsigned __int128 v)
    {
        Wide w;
        for (int i = 0; i < 4; ++i)
            w.limb[size_t(i)] = uint32_t(v >> (32 * i));
        return w;
    }
    bool IsZero() const
    {
        return std::all_of(limb.begin(), limb.end(), [](uint32_t x) { return x == 0; });
    }
    bool Fits96() const
    {
        for (size_t i = 3; i < limb.size(); ++i)
            if (limb[i])
                return false;
        return true;
    }
    // Ignores the limbs above the fourth, so Normalize calls it only once Fits96 holds.
    unsigned __int128 Low128() const
    {
        unsigned __int128 v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 32) | limb[size_t(i)];
        return v;
    }
    void MulSmall(uint32_t m)
    {
        uint64_t carry = 0;
        for (auto& x : limb) {
            uint64_t t = uint64_t(x) * m + carry;
            x = uint32_t(t);
            carry = t >> 32;
        }
        if (carry)
            Throw(ErrorKind::Overflow, "Value was either too large or too small for a Decimal.");
    }
    // Divides in place and returns the remainder; with d = 10 that is the decimal digit cut off.
    // Since rem stays below d, each partial quotient fits in 32 bits.
    uint32_t DivSmall(uint32_t d)
    {
        uint64_t rem = 0;
        for (size_t i = limb.size(); i-- > 0;) {
            uint64_t t = (rem << 32) | limb[i];
            limb[i] = uint32_t(t / d);
            rem = t % d;
        }
        return uint32_t(rem);
    }
    int Compare(const Wide& o) const
    {
        for (size_t i = limb.size(); i-- > 0;)
            if (limb[i] != o.limb[i])
                return limb[i] < o.limb[i] ? -1 : 1;
        return 0;
    }
    void Add(const Wide& o)
    {
        uint64_t carry = 0;
        for (size_t i = 0; i < limb.size(); ++i) {
            uint64_t t = uint64_t(limb[i]) + o.limb[i] + carry;
            limb[i] = uint32_t(t);
            carry = t >> 32;
        }
    }
    void Sub(const Wide& o) // requires *this >= o
    {
        int64_t borrow = 0;
        for (size_t i = 0; i < limb.size(); ++i) {
            int64_t t = int64_t(limb[i]) - o.limb[i] - borrow;
            borrow = t < 0 ? 1 : 0;
            limb[i] = uint32_t(t + (borrow << 32));
        }
    }
    void Shl1()
    {
        uint32_t carry = 0;
        for (auto& x : limb) {
            uint32_t next = x >> 31;
            x = (x << 1) | carry;
            carry = next;
        }
    }
    bool Bit(int i) const { return (limb[size_t(i / 32)] >> (i % 32)) & 1; }
    void SetBit(int i) { limb[size_t(i / 32)] |= 1u << (i % 32); }
};

Wide WideMultiply(const Wide& a, const Wide& b)
{
    Wide r;
    for (size_t i = 0; i < a.limb.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; i + j < r.limb.size(); ++j) {
            // The largest product plus two 32-bit addends is exactly 2^64 - 1, so t can't
            // overflow. Two 96-bit factors need at most 192 bits, so the limbs cut off by the
            // inner loop bound are zero.
            uint64_t t = uint64_t(a.limb[i]) * b.limb[j] + r.limb[i + j] + carry;
            r.limb[i + j] = uint32_t(t);
            carry = t >> 32;
        }
    }
    return r;
}

/// Quotient and remainder by shifting and subtracting.
void DivMod(const Wide& a, const Wide& b, Wide& q, Wide& r)
{
    q = Wide();
    r = Wide();
    // Works from the top bit down, keeping r below b after each step. b must not be zero; the
    // callers check that first.
    for (int i = 320 - 1; i >= 0; --i) {
        r.Shl1();
        if (a.Bit(i))
            r.limb[0] |= 1;
        if (r.Compare(b) >= 0) {
            r.Sub(b);
            q.SetBit(i);
        }
    }
}

Wide Scaled(const Decimal& d, int places)
{
    Wide w = Wide::From(d.Mantissa());
    for (int i = 0; i < places; ++i)
        w.MulSmall(10);
    return w;
}

[[noreturn]] void Overflow()
{
    Throw(ErrorKind::Overflow, "Value was either too large or too small for a Decimal.");
}

/// Rounds half to even into 96 bits and at most 28 places; `sticky` says a nonzero part was cut.
Decimal Normalize(Wide m, int scale, bool negative, bool sticky, int minScale = 0)
{
    bool lost = sticky;
    uint32_t last = 0;
    bool cut = false;
    while ((!m.Fits96() || scale > Decimal::kMaxScale) && scale > 0) {
        // The digit from the previous pass is now below the rounding digit, so it only matters as
        // a sign that something nonzero was lost.
        if (cut && last != 0)
            lost = true;
        last = m.DivSmall(10);
        cut = true;
        --scale;
    }
    // With 28 places kept, 125 at scale 29 is a tie and stays 12, and 135 becomes 14. 1251 at
    // scale 30 loses 1 and then 5, so it is above the half and becomes 13.
    bool roundUp = cut && (last > 5 || (last == 5 && (lost || (m.limb[0] & 1))));
    // Must follow the rounding decision, or a lone 5 would break its own tie.
    if (cut && last != 0)
        lost = true;
    if (roundUp)
        m.Add(Wide::From(1));
    if (!m.Fits96())
        Overflow();
    if (!lost) // an exact result loses trailing zeros down to the operands' own scale
        while (scale > minScale) {
            // Divides a copy, so m survives when the digit removed turns out not to be zero.
            Wide t = m;
            if (t.DivSmall(10) != 0)
                break;
            m = t;
            --scale;
        }
    auto result = Decimal::Make(m.Low128(), scale, negative);
    if (!result)
        Overflow();
    return *result;
}

Decimal AddSigned(const Decimal& a, const Decimal& b, bool negateB)
{
    int scale = std::max(a.Scale(), b.Scale());
    Wide x = Scaled(a, scale - a.Scale());
    Wide y = Scaled(b, scale - b.Scale());
    bool na = a.IsNegative();
    // Flipping b's sign turns subtraction into addition: 1.5 - 0.25 becomes 150 and -25 at scale
    // 2, giving 1.25. A zero b counts as positive.
    bool nb = b.IsNegative() != negateB && b.Mantissa() != 0;
    if (na == nb) {
        x.Add(y);
        return Normalize(x, scale, na, false, scale);
    }
    // Sub needs the larger magnitude on the left, and the result takes that operand's sign.
    if (x.Compare(y) >= 0) {
        x.Sub(y);
        return Normalize(x, scale, na, false, scale);
    }
    y.Sub(x);
    return Normalize(y, scale, nb, false, scale);
}

[[noreturn]] void DivideByZero()
{
    Throw(ErrorKind::DivideByZero, "Attempted to divide by zero.");
}

} // namespace

Decimal Add(const Decimal& a, const Decimal& b)
{
    return AddSigned(a, b, false);
}

Decimal Subtract(const Decimal& a, const Decimal& b)
{
    return AddSigned(a, b, true);
}

Decimal Multiply(const Decimal& a, const Decimal& b)
{
    Wide p = WideMultiply(Wide::From(a.Mantissa()), Wide::From(b.Mantissa()));
    int scale = a.Scale() + b.Scale();
    return Normalize(p, scale, a.IsNegative() != b.IsNegative(), false, scale);
}

Decimal Divide(const Decimal& a, const Decimal& b)
{
    if (b.Mantissa() == 0)
        DivideByZero();
    // Scales differ by at most 28, so 56 extra digits leave the quotient at least 28 places. For 1
    // / 4 the quotient is 25 followed by 54 zeros at scale 56, which Normalize reduces to 0.25.
    constexpr int kExtra = 56;
    Wide q, r;
    DivMod(Scaled(a, kExtra), Wide::From(b.Mantissa()), q, r);
    int scale = a.Scale() - b.Scale() + kExtra;
    int minScale = std::max(0, a.Scale() - b.Scale());
    return Normalize(q, scale, a.IsNegative() != b.IsNegative(), !r.IsZero(), minScale);
}

Decimal Remainder(const Decimal& a, const Decimal& b)
{
    if (b.Mantissa() == 0)
        DivideByZero();
    int scale = std::max(a.Scale(), b.Scale());
    Wide q, r;
    DivMod(Scaled(a, scale - a.Scale()), Scaled(b, scale - b.Scale()), q, r);
    // The sign follows the dividend: -5.5 and 2 become 55 and 20, leaving 15 at scale 1, or -1.5.
    return Normalize(r, scale, a.IsNegative(), false, scale);
}

Decimal Negate(const Decimal& a)
{
    return *Decimal::Make(a.Mantissa(), a.Scale(), !a.IsNegative() && a.Mantissa() != 0);
}

std::optional<Decimal> ParseLiteral(std::string_view text)
{
    using u128 = unsigned __int128;
    const u128 limit = u128(1) << 96;
    std::string digits;
    int beforePoint = 0, afterPoint = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits += c;
            ++(point ? afterPoint : beforePoint);
        } else {
            return std::nullopt;
        }
    }
    size_t first = digits.find_first_not_of('0');
    // Must precede the npos test: "." has no digits and is rejected, while "0.00" is a zero of
    // scale 2.
    if (digits.empty())
        return std::nullopt;
    if (first == std::string::npos)
        return Decimal::Make(0, std::min(afterPoint, Decimal::kMaxScale), false);
    // The value is 0.ddd... times 10^exponent; digits are taken while the exponent left over is
    // positive (whole digits) or places remain, and the mantissa stays within 96 bits.
    int exponent = beforePoint - int(first);
    // For "0.05" the digits are 005, first is 2 and exponent is -1; taking the 5 leaves m = 5 and
    // exponent -2, hence scale 2.
    size_t next = first;
    u128 m = 0;
    auto digitAt = [&](size_t i) { return i < digits.size() ? int(digits[i] - '0') : -1; };
    while (exponent > 0 || (next < digits.size() && exponent > -Decimal::kMaxScale)) {
        int d = std::max(digitAt(next), 0);
        if (m * 10 + u128(d) >= limit)
            break;
        m = m * 10 + u128(d);
        ++next;
        --exponent;
    }
    int d = digitAt(next);
    if (d >= 5) {
        bool tie =
            d == 5 && (m & 1) == 0 &&
            std::all_of(digits.begin() + std::ptrdiff_t(next + 1), digits.end(), [](char c) { return c == '0'; });
        // A tie leaves an even m alone. If the increment reaches 2^96, m becomes a tenth of it,
        // rounded up, and one place is given up.
        if (!tie && ++m == limit) {
            m = limit / 10 + 1;
            ++exponent;
        }
    }
    // Whole digits are left over, so the value doesn't fit in 96 bits.
    if (exponent > 0)
        return std::nullopt;
    // The value is below a tenth of the last place, so it becomes zero even if the step above
    // raised m to 1.
    if (exponent <= -(Decimal::kMaxScale + 1))
        return Decimal::Make(0, Decimal::kMaxScale, false);
    return Decimal::Make(m, -exponent, false);
}

} // namespace zb::interpreter::DecimalMath
