#include "framework/threads/ThreadMgr.h"

#include <atomic>
#include <thread>

#include "framework/util/L.h"

namespace zb {
namespace {
std::atomic<std::thread::id> g_mainThread{};
}

void ThreadMgr::Initialize()
{
    g_mainThread.store(std::this_thread::get_id());
}

bool ThreadMgr::IsMainThread()
{
    const std::thread::id main = g_mainThread.load(std::memory_order_relaxed);
    if (main == std::thread::id{}) {
        L::e("ThreadMgr", "Main Thread Check is called before ThreadMgr gets initialized");
        return false;
    }
    return main == std::this_thread::get_id();
}

void ThreadMgr::Reset()
{
    g_mainThread.store(std::thread::id{});
}

} // namespace zb
