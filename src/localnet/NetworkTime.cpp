/*
 * Subtracts the start stamp in whole milliseconds before narrowing, so only the short elapsed
 * time, not the large Unix date, is rounded to float.
 */
#include "localnet/NetworkTime.h"

#include <cstdint>

#include "platform/Clock.h"

namespace zb {
float NetworkTime::Now()
{
    if (!_isSet)
        Reset();
    const double elapsedMs = double(Clock::Current().UnixMillis() - _startDate);
    return float(elapsedMs * 0.001) + _offset;
}

void NetworkTime::Reset()
{
    _startDate = Clock::Current().UnixMillis();
    _offset = 0;
    _isSet = true;
}

void NetworkTime::SetOffset(float offset)
{
    if (!_isSet)
        Reset();
    _offset += offset;
}

} // namespace zb
