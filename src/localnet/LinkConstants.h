#pragma once
/// Constants that every part of the local network link shares.
#include <cstddef>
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

/// Frames waiting to leave, each on the datagram socket and on each peer's connection; beyond it a
/// frame is dropped (and said so once a burst in the log).
inline constexpr size_t kMaxWaitingSends = 64;
/// Discovered peers that never connected; beyond it the oldest of them are let go.
inline constexpr size_t kMaxUnconnectedPeers = 256;
/// Connections of one listener whose greeting byte has not come yet; beyond it the oldest is closed.
inline constexpr size_t kMaxPendingGreetings = 32;
/// Requests of one peer being served at once; beyond it a request is answered with an error.
inline constexpr int kMaxRequestsInFlight = 32;

} // namespace zb
