#pragma once
/// Runs the object store's deferred work as one routine, one step per update pass. The routine
/// starts with the first queued save or flush and is started again whenever it is over: at the next
/// queued work, and after each scene load when work is pending (a reload may drop it). Pending work
/// is also written at once when the app pauses or quits.
namespace zb {

class StoreDeferral {
public:
    /// After the framework's modules are up: hooks the store, the scene loads, pause and quit.
    static void Install();
    static void Uninstall();
    /// Starts the routine unless it runs.
    static void EnsureRunning();
    static bool IsRunning();
};

} // namespace zb
