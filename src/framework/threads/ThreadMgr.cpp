/*
 * Keeps the main thread's id in one atomic, which Initialize writes and IsMainThread compares with
 * the caller's.
 */
#include "framework/threads/ThreadMgr.h"

#include <atomic>
#include <thread>

#include "framework/util/L.h"

namespace zb {
namespace {
std::atomic<std::thread::id> _mainThreadID{};
}

void ThreadMgr::Initialize()
{
    _mainThreadID.store(std::this_thread::get_id());
}

bool ThreadMgr::IsMainThread()
{
    const std::thread::id main = _mainThreadID.load(std::memory_order_relaxed);
    // A default-constructed id belongs to no running thread, so it can mark the state before
    // Initialize and after Reset.
    if (main == std::thread::id{}) {
        L::e("ThreadMgr", "Main Thread Check is called before ThreadMgr gets initialized");
        return false;
    }
    return main == std::this_thread::get_id();
}

void ThreadMgr::Reset()
{
    _mainThreadID.store(std::thread::id{});
}

} // namespace zb
