/*
 * Computes hex signatures with OpenSSL's one-shot HMAC and compares two texts without stopping at
 * the first difference.
 */
#include "platform/Hmac.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace zb {

std::string HmacSha256Hex(std::string_view key, std::string_view message)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
              message.size(), digest, &length))
        throw std::runtime_error("HMAC-SHA256 failed");
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b)
{
    // A different length ends the comparison at once; the loop below needs equal sizes to index
    // both texts.
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of every byte, so it stays zero only when all bytes match.
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace zb
