/*
 * Converts the policy's seconds to milliseconds and answers from the failure count passed in,
 * keeping no state per request.
 */
#include "net/RetryPolicy.h"

#include <cmath>
#include <limits>

namespace zb {
namespace {

constexpr int32_t kMaxMillis = std::numeric_limits<int32_t>::max();

/// seconds × 1000 in single precision, truncated toward zero, held inside the 32-bit range.
int32_t ToMillis(float seconds)
{
    const float millis = seconds * 1000.0f;
    if (std::isnan(millis))
        return 0;
    // Compared as floats before the cast, since converting an out-of-range float to an integer is
    // undefined.
    if (millis >= 2147483648.0f)
        return kMaxMillis;
    if (millis <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(millis);
}

} // namespace

RetryPolicy::RetryPolicy(int32_t maxRetries, float baseTimeout, float baseRetryDelay)
    : maxRetries(maxRetries), baseTimeout(baseTimeout), baseRetryDelay(baseRetryDelay)
{}

int32_t RetryPolicy::GetTimeout(int32_t) const
{
    return ToMillis(baseTimeout);
}

int32_t RetryPolicy::GetRetryDelay(int32_t failures) const
{
    const int32_t base = ToMillis(baseRetryDelay);
    if (failures <= 0 || base <= 0)
        return 0;
    // From 31 doublings on, even a base of 1 ms exceeds the limit; below that the 64-bit shift
    // cannot overflow.
    if (failures >= 31)
        return kMaxMillis;
    const int64_t wait = int64_t(base) << failures;
    return wait > kMaxMillis ? kMaxMillis : int32_t(wait);
}

bool RetryPolicy::CanRetry(int32_t failures) const
{
    // With maxRetries 2, two failures still allow a third attempt and three do not.
    return maxRetries == -1 || maxRetries >= failures;
}

} // namespace zb
