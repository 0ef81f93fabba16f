/*
 * Wraps OpenSSL's BIGNUM in a value type. Each number owns one BIGNUM through its Impl, and
 * arithmetic fills a fresh result, so the operands stay untouched. Library failures pass through
 * Check and become std::runtime_error, while a zero modulus or a too large subtrahend throws
 * std::domain_error before the library is called. A moved-from number may hold no Impl, so it must
 * only be destroyed or move-assigned.
 */
#include "platform/crypto/BigNumber.h"

#include <openssl/bn.h>

#include <stdexcept>

namespace zb::crypto {
namespace {

// Scratch space that the library needs for products and remainders; the destructor frees it even
// when Check throws.
struct Context {
    BN_CTX* ctx = BN_CTX_new();
    ~Context() { BN_CTX_free(ctx); }
};

// Expects the library's convention of 1 for success; calls that return a pointer are mapped to 1
// or 0 by the caller.
void Check(int ok, const char* what)
{
    if (ok != 1)
        throw std::runtime_error(std::string("big number: ") + what + " failed");
}

} // namespace

struct BigNumber::Impl {
    BIGNUM* bn = BN_new();
    Impl()
    {
        if (!bn)
            throw std::bad_alloc();
    }
    ~Impl() { BN_free(bn); }
};

BigNumber::BigNumber() : _impl(std::make_unique<Impl>()) {}

BigNumber::BigNumber(uint64_t value) : BigNumber()
{
    // Spelled out big-endian, as BN_bin2bn reads it, whatever the machine's byte order: 258
    // becomes six zero bytes, then 1 and 2.
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = uint8_t(value >> (56 - 8 * i));
    Check(BN_bin2bn(bytes, 8, _impl->bn) ? 1 : 0, "set");
}

BigNumber::BigNumber(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
BigNumber::~BigNumber() = default;

// Delegating to the default constructor first means the destructor still frees the BIGNUM if the
// copy throws.
BigNumber::BigNumber(const BigNumber& other) : BigNumber()
{
    Check(BN_copy(_impl->bn, other._impl->bn) ? 1 : 0, "copy");
}

BigNumber& BigNumber::operator=(const BigNumber& other)
{
    if (this != &other)
        Check(BN_copy(_impl->bn, other._impl->bn) ? 1 : 0, "copy");
    return *this;
}

BigNumber::BigNumber(BigNumber&& other) noexcept : _impl(std::move(other._impl)) {}
BigNumber& BigNumber::operator=(BigNumber&& other) noexcept
{
    // After the swap `other` holds this number's former value, and frees it when it is destroyed.
    _impl.swap(other._impl);
    return *this;
}

BigNumber BigNumber::FromHex(std::string_view hex)
{
    // BN_hex2bn would accept a minus sign and stop quietly at a foreign character, so both are
    // ruled out here.
    if (hex.empty() || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
        throw std::domain_error("not a hexadecimal number");
    BigNumber n;
    const std::string text(hex);
    BIGNUM* bn = n._impl->bn;
    // `bn` is not null, so the library fills the BIGNUM that n owns. It returns the count of
    // digits read, leading zeros included: "00ff" must give 4.
    Check(BN_hex2bn(&bn, text.c_str()) == int(text.size()) ? 1 : 0, "hexadecimal");
    return n;
}

BigNumber BigNumber::FromBytes(std::span<const uint8_t> bytes)
{
    BigNumber n;
    Check(BN_bin2bn(bytes.data(), int(bytes.size()), n._impl->bn) ? 1 : 0, "bytes");
    return n;
}

BigNumber BigNumber::Random(int bits)
{
    BigNumber n;
    // TOP_ANY and BOTTOM_ANY force no bit to 1, so the result may have fewer than `bits` bits and
    // may be even.
    Check(BN_priv_rand_ex(n._impl->bn, bits, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY, 0, nullptr), "random");
    return n;
}

std::string BigNumber::ToHex() const
{
    // Zero must leave early: stripping its zeros below would find no first digit, and substr would
    // throw.
    if (IsZero())
        return "0";
    char* hex = BN_bn2hex(_impl->bn);
    if (!hex)
        throw std::bad_alloc();
    std::string text(hex);
    OPENSSL_free(hex);
    for (char& c : text)
        c = char(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    // The library writes whole bytes, so 10 comes out as "0A" and ends as "a".
    const size_t first = text.find_first_not_of('0');
    return text.substr(first);
}

std::vector<uint8_t> BigNumber::ToUnsignedBytes() const
{
    std::vector<uint8_t> bytes(size_t(BN_num_bytes(_impl->bn)));
    BN_bn2bin(_impl->bn, bytes.data());
    return bytes;
}

std::vector<uint8_t> BigNumber::ToSignedBytes() const
{
    std::vector<uint8_t> bytes = ToUnsignedBytes();
    // 127 stays 7f, 128 becomes 00 80 so that it does not read as negative, and zero, which has no
    // bytes, becomes 00.
    if (bytes.empty() || (bytes.front() & 0x80) != 0)
        bytes.insert(bytes.begin(), 0x00);
    return bytes;
}

bool BigNumber::IsZero() const
{
    return BN_is_zero(_impl->bn) == 1;
}

int BigNumber::Bits() const
{
    return BN_num_bits(_impl->bn);
}

int BigNumber::Compare(const BigNumber& other) const
{
    return BN_cmp(_impl->bn, other._impl->bn);
}

BigNumber BigNumber::operator+(const BigNumber& other) const
{
    BigNumber r;
    Check(BN_add(r._impl->bn, _impl->bn, other._impl->bn), "add");
    return r;
}

BigNumber BigNumber::operator-(const BigNumber& other) const
{
    // Keeps the type non-negative: 5 - 7 throws, 7 - 7 gives zero.
    if (Compare(other) < 0)
        throw std::domain_error("big number: subtraction below zero");
    BigNumber r;
    Check(BN_sub(r._impl->bn, _impl->bn, other._impl->bn), "subtract");
    return r;
}

BigNumber BigNumber::operator*(const BigNumber& other) const
{
    Context c;
    BigNumber r;
    Check(BN_mul(r._impl->bn, _impl->bn, other._impl->bn, c.ctx), "multiply");
    return r;
}

BigNumber BigNumber::Mod(const BigNumber& modulus) const
{
    if (modulus.IsZero())
        throw std::domain_error("big number: modulus of zero");
    Context c;
    BigNumber r;
    // The result lies between 0 and modulus - 1, as in 17 mod 5 = 2.
    Check(BN_nnmod(r._impl->bn, _impl->bn, modulus._impl->bn, c.ctx), "modulo");
    return r;
}

BigNumber BigNumber::ModMul(const BigNumber& other, const BigNumber& modulus) const
{
    if (modulus.IsZero())
        throw std::domain_error("big number: modulus of zero");
    Context c;
    BigNumber r;
    Check(BN_mod_mul(r._impl->bn, _impl->bn, other._impl->bn, modulus._impl->bn, c.ctx), "multiply");
    return r;
}

BigNumber BigNumber::ModExp(const BigNumber& exponent, const BigNumber& modulus) const
{
    if (modulus.IsZero())
        throw std::domain_error("big number: modulus of zero");
    Context c;
    BigNumber r;
    Check(BN_mod_exp(r._impl->bn, _impl->bn, exponent._impl->bn, modulus._impl->bn, c.ctx), "power");
    return r;
}

BigNumber BigNumber::Rfc3526Prime3072()
{
    BigNumber n;
    Check(BN_get_rfc3526_prime_3072(n._impl->bn) ? 1 : 0, "prime");
    return n;
}

} // namespace zb::crypto
