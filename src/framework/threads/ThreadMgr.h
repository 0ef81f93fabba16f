#pragma once
/// ThreadMgr: knows which thread is the main thread. Recorded once by the module's wake hook, before
/// any worker exists; IsMainThread may be asked from any thread.
namespace zb {

class ThreadMgr {
public:
    /// Records the calling thread as the main thread.
    static void Initialize();
    /// False (with a logged error) before Initialize.
    static bool IsMainThread();
    static void Reset();
};

} // namespace zb
