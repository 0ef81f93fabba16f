/*
 * Keeps each thread's full name in thread-local storage and gives the system a shortened copy.
 */
#include "framework/threads/ThreadName.h"

#include <pthread.h>

namespace zb {
namespace {
thread_local std::string t_name;
}

void SetCurrentThreadName(const std::string& name)
{
    t_name = name;
    // Linux refuses names over 15 characters plus terminator.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

const std::string& CurrentThreadName()
{
    return t_name;
}

} // namespace zb
