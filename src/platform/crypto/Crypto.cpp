/*
 * Puts OpenSSL's digest, MAC, key-derivation, random and Base64 calls behind byte vectors and
 * spans. Sha256 and HmacSha256 each own a library context in their State: Update feeds it and
 * Final reads the result out. A Sha256 is ready once constructed and again after Final, whereas an
 * HmacSha256 needs Init with a key before each message. Library failures become std::runtime_error
 * through Check, and malformed hexadecimal or Base64 input throws std::invalid_argument.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace zb::crypto {
namespace {

// Comparing with 1 instead of testing for non-zero also catches negative returns, such as the -1
// that RAND_bytes can give.
void Check(int ok, const char* what)
{
    if (ok != 1)
        throw std::runtime_error(std::string("cryptography: ") + what + " failed");
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A view without a copy: it is valid only as long as the text's characters are.
std::span<const uint8_t> SpanOf(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

Bytes BytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::string ToHex(std::span<const uint8_t> bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

Bytes FromHex(std::string_view hex)
{
    // Checked first, since the loop reads hex[i + 1] without a bounds test of its own.
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("odd number of hexadecimal digits");
    Bytes bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            throw std::invalid_argument("not a hexadecimal digit");
        // "1f" gives 1 * 16 + 15 = 31.
        bytes.push_back(uint8_t(high * 16 + low));
    }
    return bytes;
}

struct Sha256::State {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : _state(std::make_unique<State>())
{
    // A context that could not be allocated counts as a failure, so a constructed Sha256 has a
    // usable one.
    Check(_state->ctx ? EVP_DigestInit_ex(_state->ctx, EVP_sha256(), nullptr) : 0, "SHA-256");
}

Sha256::~Sha256() = default;

Sha256& Sha256::Update(std::span<const uint8_t> data)
{
    Check(EVP_DigestUpdate(_state->ctx, data.data(), data.size()), "SHA-256");
    return *this;
}

Sha256& Sha256::Update(std::string_view text)
{
    return Update(SpanOf(text));
}

Bytes Sha256::Final()
{
    Bytes digest(32);
    unsigned int length = 0;
    Check(EVP_DigestFinal_ex(_state->ctx, digest.data(), &length), "SHA-256");
    // The library allows no further updates after a final, so the context is initialised again
    // here for the next message.
    Check(EVP_DigestInit_ex(_state->ctx, EVP_sha256(), nullptr), "SHA-256");
    return digest;
}

Bytes Sha256::Of(std::span<const uint8_t> data)
{
    return Sha256().Update(data).Final();
}

struct HmacSha256::State {
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    // Initialised from `mac`, so it must stay declared after it. Both free functions accept null,
    // which covers a failed fetch.
    EVP_MAC_CTX* ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    ~State()
    {
        EVP_MAC_CTX_free(ctx);
        EVP_MAC_free(mac);
    }
};

HmacSha256::HmacSha256() : _state(std::make_unique<State>())
{
    Check(_state->ctx ? 1 : 0, "HMAC");
}

HmacSha256::~HmacSha256() = default;

void HmacSha256::Init(std::span<const uint8_t> key)
{
    char digest[] = "SHA256";
    // The size 0 makes the library measure the digest name itself. The parameters only point at
    // `digest`, which must therefore outlive the EVP_MAC_init call.
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_END};
    // A zero-length key is legal in HMAC; the library wants a valid pointer for it.
    static const uint8_t kNone = 0;
    Check(EVP_MAC_init(_state->ctx, key.empty() ? &kNone : key.data(), key.size(), params), "HMAC");
}

HmacSha256& HmacSha256::Update(std::span<const uint8_t> data)
{
    Check(EVP_MAC_update(_state->ctx, data.data(), data.size()), "HMAC");
    return *this;
}

HmacSha256& HmacSha256::Update(std::string_view text)
{
    return Update(SpanOf(text));
}

// Unlike Sha256::Final this does not restart the object; call Init before the next message.
Bytes HmacSha256::Final()
{
    Bytes out(32);
    size_t length = 0;
    Check(EVP_MAC_final(_state->ctx, out.data(), &length, out.size()), "HMAC");
    out.resize(length);
    return out;
}

Bytes HmacSha256::Of(std::span<const uint8_t> key, std::span<const uint8_t> data)
{
    HmacSha256 mac;
    mac.Init(key);
    return mac.Update(data).Final();
}

Bytes LibraryHkdfSha256(std::span<const uint8_t> salt, std::span<const uint8_t> ikm, std::span<const uint8_t> info,
                        size_t length)
{
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    EVP_KDF_CTX* ctx = kdf ? EVP_KDF_CTX_new(kdf) : nullptr;
    // The context keeps its own reference to the algorithm, so this one can go at once, even
    // before the check; freeing null does nothing.
    EVP_KDF_free(kdf);
    Check(ctx ? 1 : 0, "HKDF");
    char digest[] = "SHA256";
    // An empty salt or info is left out: the library refuses empty ones, and HKDF treats an absent
    // salt as the empty one (a block of zeros) and an absent info as empty.
    OSSL_PARAM params[5];
    size_t n = 0;
    params[n++] = OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0);
    params[n++] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<uint8_t*>(ikm.data()), ikm.size());
    if (!salt.empty())
        params[n++] =
            OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<uint8_t*>(salt.data()), salt.size());
    if (!info.empty())
        params[n++] =
            OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<uint8_t*>(info.data()), info.size());
    params[n] = OSSL_PARAM_END;
    Bytes out(length);
    const int ok = EVP_KDF_derive(ctx, out.data(), out.size(), params);
    // The context is freed before the check, because Check may throw and nothing else would
    // release it.
    EVP_KDF_CTX_free(ctx);
    Check(ok, "HKDF");
    return out;
}

bool ConstantTimeEqual(std::span<const uint8_t> a, std::span<const uint8_t> b)
{
    // Different lengths answer false at once. For equal lengths CRYPTO_memcmp reads all the bytes,
    // wherever they differ, and two empty spans are equal.
    return a.size() == b.size() && (a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0);
}

Bytes SecureRandomBytes(size_t count)
{
    Bytes bytes(count);
    if (count > 0)
        Check(RAND_bytes(bytes.data(), int(count)), "random bytes");
    return bytes;
}

std::string Base64Encode(std::span<const uint8_t> bytes)
{
    // Four characters for each started group of three bytes: 4 bytes give 4 * (6 / 3) = 8.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), int(bytes.size()));
    text.resize(size_t(n));
    return text;
}

Bytes Base64Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        throw std::invalid_argument("Base64 text of a length that is not a multiple of 4");
    // Counts at most two '=' at the end; the size test keeps an empty text from being indexed.
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    Bytes bytes(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0)
        throw std::invalid_argument("not a Base64 text");
    // EVP_DecodeBlock counts padding as zero bytes. "TQ==" gives n = 3 with padding 2, which
    // leaves the single byte of "M".
    bytes.resize(size_t(n) - padding);
    return bytes;
}

} // namespace zb::crypto
