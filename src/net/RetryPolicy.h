#pragma once
/// RetryPolicy: how often a request repeats after a failure without a reply, how long each attempt
/// may take and how long it waits before a repeat. Immutable; shared by every request that uses it.
///
/// With (2, 30, 1): at most three attempts, each timing out after 30000 ms, with waits of 2000 and
/// 4000 ms before the second and third. The wait doubles with each failure and saturates at the
/// largest 32-bit count of milliseconds rather than wrapping.
#include <cstdint>

namespace zb {

class RetryPolicy {
public:
    /// maxRetries -1: no limit. Seconds in single precision.
    RetryPolicy(int32_t maxRetries, float baseTimeout, float baseRetryDelay);
    virtual ~RetryPolicy() = default;

    /// Milliseconds each attempt may take; the same for every attempt.
    virtual int32_t GetTimeout(int32_t failures) const;
    /// Milliseconds to wait before the attempt that follows `failures` failures; 0 for the first.
    virtual int32_t GetRetryDelay(int32_t failures) const;
    /// Whether an attempt may follow `failures` failures (asked before the first one too).
    virtual bool CanRetry(int32_t failures) const;

    int32_t maxRetries;
    float baseTimeout;
    float baseRetryDelay;
};

} // namespace zb
