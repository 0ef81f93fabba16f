/*
 * Reads the clock at each call, so the result moves on within a frame.
 */
#include "engine/core/Time.h"

#include "platform/Clock.h"

namespace zb {

double Time::realtimeSinceStartup()
{
    return Clock::Current().SteadySeconds() - s.startSeconds;
}

} // namespace zb
