#pragma once
/// MD5 digests, for cache file names only (not for anything that must resist tampering).
#include <string>
#include <string_view>

namespace zb {

/// The MD5 digest of the bytes of `data` as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view data);

} // namespace zb
