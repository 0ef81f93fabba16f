#include "datastore/LocalTime.h"

#include <ctime>

#include "platform/Clock.h"

namespace zb::LocalTime {

DateTime Now()
{
    int64_t ms = Clock::Current().UnixMillis();
    std::time_t seconds = std::time_t(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return DateTime::FromUnixMilliseconds(ms + int64_t(local.tm_gmtoff) * 1000);
}

} // namespace zb::LocalTime
