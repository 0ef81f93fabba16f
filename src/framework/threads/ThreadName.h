#pragma once
/// Names of the threads that the framework starts.
#include <string>

namespace zb {

/// Names the calling thread (the system sees at most 15 characters).
void SetCurrentThreadName(const std::string& name);
/// The name given with SetCurrentThreadName, empty for other threads.
const std::string& CurrentThreadName();

} // namespace zb
