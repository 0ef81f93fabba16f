#pragma once
/// Constants that every part of the local network link shares.
#include <cstdint>

namespace zb {

/// The log channel of every message of the link.
inline constexpr const char* kLinkChannel = "LocalNetwork";
/// The largest payload a received frame may announce.
inline constexpr int32_t kMaxPayloadSize = 0x800000;
/// Bytes per socket read; a datagram frame has to fit.
inline constexpr int kBufferSize = 1500;
/// Milliseconds: send time limit of every socket, limit of a connection attempt and of a greeting.
inline constexpr int kSocketTimeoutMs = 5000;

} // namespace zb
