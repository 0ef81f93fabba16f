/*
 * Gathers device facts once at start, logs them and joins three into one line; the family is fixed
 * at build time, the description asked of the running system.
 */
#include "datastore/DeviceInfo.h"

#include "datastore/DeviceID.h"
#include "platform/Log.h"
#include "platform/net/Socket.h"

namespace zb {

std::string DeviceInfo::OsFamily()
{
#if defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "MacOSX";
#else
    return "Other";
#endif
}

void DeviceInfo::Start()
{
    const std::string model = net::DeviceModel();
    const std::string description = DeviceID::OsDescription();
    const std::string family = OsFamily();
    for (const std::string& fact : {model, net::DeviceName(), description, family})
        Log::Warn("device", "{}", fact);
    // The text is optional; with none set, the log lines are the whole result.
    if (_deviceInfo)
        _deviceInfo->SetText(model + "||" + description + "||" + family);
}

} // namespace zb
