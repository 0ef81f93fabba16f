#include "localnet/NetworkTime.h"

#include <cstdint>

#include "platform/Clock.h"

namespace zb {
namespace {

bool gIsSet = false;
int64_t gStartMillis = 0;
float gOffset = 0;

} // namespace

float NetworkTime::Now()
{
    if (!gIsSet)
        Reset();
    const double elapsedMs = double(Clock::Current().UnixMillis() - gStartMillis);
    return float(elapsedMs * 0.001) + gOffset;
}

void NetworkTime::Reset()
{
    gStartMillis = Clock::Current().UnixMillis();
    gOffset = 0;
    gIsSet = true;
}

void NetworkTime::SetOffset(float offset)
{
    if (!gIsSet)
        Reset();
    gOffset += offset;
}

} // namespace zb
