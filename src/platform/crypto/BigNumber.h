#pragma once
/// BigNumber: a non-negative arbitrary-precision integer for the password-proof protocol.
/// Values are immutable; every operation gives a new one. A subtraction that would go below zero
/// throws std::domain_error, as do a modulus of zero and parsing anything but hexadecimal digits.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zb::crypto {

class BigNumber {
public:
    BigNumber();
    explicit BigNumber(uint64_t value);
    ~BigNumber();
    BigNumber(const BigNumber& other);
    BigNumber& operator=(const BigNumber& other);
    BigNumber(BigNumber&& other) noexcept;
    BigNumber& operator=(BigNumber&& other) noexcept;

    /// Hexadecimal digits of either case, at least one; no sign or prefix.
    static BigNumber FromHex(std::string_view hex);
    /// Unsigned big-endian bytes.
    static BigNumber FromBytes(std::span<const uint8_t> bytes);
    /// Uniformly random below 2^bits, from the secure generator.
    static BigNumber Random(int bits);

    /// Lower-case hexadecimal without leading zeros ("0" for zero).
    std::string ToHex() const;
    /// The magnitude as unsigned big-endian bytes, none for zero.
    std::vector<uint8_t> ToUnsignedBytes() const;
    /// The shortest two's-complement big-endian encoding: the magnitude, with a 0x00 byte in front
    /// when its first byte has the top bit set; zero is the single byte 0x00.
    std::vector<uint8_t> ToSignedBytes() const;

    bool IsZero() const;
    int Bits() const;
    int Compare(const BigNumber& other) const;
    bool operator==(const BigNumber& other) const { return Compare(other) == 0; }

    BigNumber operator+(const BigNumber& other) const;
    BigNumber operator-(const BigNumber& other) const;
    BigNumber operator*(const BigNumber& other) const;
    BigNumber Mod(const BigNumber& modulus) const;
    BigNumber ModMul(const BigNumber& other, const BigNumber& modulus) const;
    BigNumber ModExp(const BigNumber& exponent, const BigNumber& modulus) const;

    /// The 3072-bit prime of RFC 3526 group 15 as the system library knows it.
    static BigNumber Rfc3526Prime3072();

private:
    struct Impl;
    explicit BigNumber(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

} // namespace zb::crypto
