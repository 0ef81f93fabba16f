/*
 * Keeps the process's one set of push services in a function-local static, empty until Install
 * moves a set in, and gives enum values their text.
 */
#include "platform/push/PushServices.h"

namespace zb::push {
namespace {

Services& Current()
{
    static Services services;
    return services;
}

} // namespace

const char* NameOf(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::Available:
        return "Available";
    case DependencyStatus::UnavailableDisabled:
        return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing:
        return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdating:
        return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
        return "UnavailableOther";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "UnavailableOther";
}

const char* NameOf(ChannelType channel)
{
    return channel == ChannelType::EMAIL ? "EMAIL" : "GCM";
}

void Install(Services services)
{
    Current() = std::move(services);
}

// The reference stays valid, but a later Install changes what it shows.
const Services& Installed()
{
    return Current();
}

} // namespace zb::push
