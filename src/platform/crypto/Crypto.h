#pragma once
/// Hashes, message authentication, key derivation, Base64 and secure random bytes, over the system's
/// cryptography library. Bytes are `std::vector<uint8_t>`; texts are taken as their UTF-8 bytes.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zb::crypto {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(std::string_view text);
/// Lower-case hexadecimal digits, two a byte.
std::string ToHex(std::span<const uint8_t> bytes);
/// Reads pairs of hexadecimal digits; throws std::invalid_argument on anything else.
Bytes FromHex(std::string_view hex);

/// A SHA-256 digest built up piece by piece; Final gives the 32 bytes and starts it afresh.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    Sha256& Update(std::span<const uint8_t> data);
    Sha256& Update(std::string_view text);
    Bytes Final();

    static Bytes Of(std::span<const uint8_t> data);

private:
    struct State;
    std::unique_ptr<State> _state;
};

/// HMAC-SHA256 whose key can be replaced between messages.
class HmacSha256 {
public:
    HmacSha256();
    ~HmacSha256();
    HmacSha256(const HmacSha256&) = delete;
    HmacSha256& operator=(const HmacSha256&) = delete;

    /// Starts a message under `key` (an empty key is allowed).
    void Init(std::span<const uint8_t> key);
    HmacSha256& Update(std::span<const uint8_t> data);
    HmacSha256& Update(std::string_view text);
    Bytes Final();

    static Bytes Of(std::span<const uint8_t> key, std::span<const uint8_t> data);

private:
    struct State;
    std::unique_ptr<State> _state;
};

/// HKDF with SHA-256 as the system library computes it.
Bytes LibraryHkdfSha256(std::span<const uint8_t> salt, std::span<const uint8_t> ikm, std::span<const uint8_t> info,
                        size_t length);

/// Compares in time that does not depend on where the first difference lies.
bool ConstantTimeEqual(std::span<const uint8_t> a, std::span<const uint8_t> b);

/// `count` bytes from the system's cryptographically secure generator; throws when it fails.
Bytes SecureRandomBytes(size_t count);

/// The secure generator as an object, for code that keeps one.
class SecureRandom {
public:
    Bytes NextBytes(size_t count) const { return SecureRandomBytes(count); }
};

std::string Base64Encode(std::span<const uint8_t> bytes);
/// Standard alphabet with padding; throws std::invalid_argument on a malformed text.
Bytes Base64Decode(std::string_view text);

} // namespace zb::crypto
