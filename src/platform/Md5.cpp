/*
 * Hashes the bytes in one OpenSSL call and spells the digest as hex text, throwing when the call
 * fails.
 */
#include "platform/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace zb {

std::string Md5Hex(std::string_view data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 is not available");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of each byte comes first: 0xa7 gives "a7".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

} // namespace zb
