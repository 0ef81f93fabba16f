#pragma once
/// The current local time as a DateTime: the installed clock's UTC time moved by the device's
/// time-zone offset at that moment.
#include "framework/reflection/DateTime.h"

namespace zb::LocalTime {

DateTime Now();

} // namespace zb::LocalTime
