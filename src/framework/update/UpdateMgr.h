#pragma once
/// UpdateMgr: the main loop's dispatcher. Objects and plain callbacks register for the per-frame,
/// late, physics and camera passes; each list runs in ascending priority (see OrderedPriorityList.h
/// for ties and cadence). A start call precedes an object's first call in any pass.
///
/// Changes during a pass: an entry added behind the running one runs in this pass, one added at or
/// ahead of it runs in the next; an entry removed before it ran does not run; none runs twice. A
/// start added ahead of the running start runs after the others in the same start pass. A failing
/// call reaches the error handler of its own entry, however the call changed the list. Objects of
/// which the lists held the last share are let go once the pass (or the removing call) is over, so
/// their destructors may register and unregister freely.
/// Everything is main-thread only except RunOnMainThread, which any thread may call; actions handed
/// over from other threads run at the end of the next per-frame pass.
///
/// The engine drives the passes through components on the "UpdateMgr" module object (installed with
/// the first registration for their pass) and through Engine::beforeRender for the camera pass.
#include <exception>
#include <functional>
#include <limits>
#include <memory>

#include "framework/update/Updatable.h"
#include "framework/util/Delegate.h"

namespace zb {

using UpdateFunction = Delegate<float()>;
using UpdateErrorHandler = Delegate<float(const std::exception_ptr&)>;

class UpdateMgr {
public:
    static constexpr float RunAgainNextFrame = 0;
    static constexpr float NeverRunAgain = std::numeric_limits<float>::max();
    static constexpr float DefaultDelayAfterException = 1.0f;

    struct Priority {
        static constexpr float VeryEarly = -2000;
        static constexpr float Early = -100;
        static constexpr float BeforeDefault = -1;
        static constexpr float Default = 0;
        static constexpr float AfterDefault = 1;
        static constexpr float Late = 100;
        static constexpr float VeryLate = 2000;
    };
    static constexpr const char* FunctionName_Update = "Update";
    static constexpr const char* FunctionName_LateUpdate = "LateUpdate";
    static constexpr const char* FunctionName_PhysicsUpdate = "PhysicsUpdate";
    static constexpr const char* FunctionName_CameraUpdate = "CameraUpdate";

    /// One entry per implemented interface. The object must unregister before it goes away.
    /// A delay of the largest float registers nothing.
    static void Register(IRegistrableWithUpdateMgr& updatee, float priority = 0, float delayBeforeFirstUpdate = 0);
    /// The same, and the lists share ownership of the object while it is registered.
    static void Register(const std::shared_ptr<IRegistrableWithUpdateMgr>& updatee, float priority = 0,
                         float delayBeforeFirstUpdate = 0);
    static void Unregister(const IRegistrableWithUpdateMgr* updatee);

    static void RegisterStaticUpdate(UpdateFunction update, float priority = 0, float initialDelay = 0,
                                     UpdateErrorHandler onError = nullptr);
    static void RegisterStaticLateUpdate(UpdateFunction update, float priority = 0, float initialDelay = 0,
                                         UpdateErrorHandler onError = nullptr);
    static void RegisterStaticPhysicsUpdate(UpdateFunction update, float priority = 0, float initialDelay = 0,
                                            UpdateErrorHandler onError = nullptr);
    static void RegisterStaticCameraUpdate(UpdateFunction update, float priority = 0, float initialDelay = 0,
                                           UpdateErrorHandler onError = nullptr);
    /// During a pass: runs next in the same pass, right behind the running entry. Otherwise the same
    /// as RegisterStaticUpdate at priority 0.
    static void RegisterStaticAfterCurrentUpdate(UpdateFunction update, float initialDelay = 0,
                                                 UpdateErrorHandler onError = nullptr);
    static void UnregisterStatic(const UpdateFunction& update);

    /// On the main thread runs the action now (an exception is logged); from any other thread queues
    /// it for the end of the next per-frame pass.
    static void RunOnMainThread(std::function<void()> action, float priority = 0);

    static float CurrentUpdatePriority();
    /// "Update", "LateUpdate", "CameraUpdate" or "PhysicsUpdate" during a pass, else null.
    static const char* CurrentUpdateFunctionType();

    /// Drops every registered routine from the update list (see CoroutineMgr). They run no further
    /// step and no clean-up, and report that they were dropped.
    static void StopAllCoroutines();

    static void SetDelayAfterException(float seconds);
    /// The module's empty start step.
    static void Start() {}

    // The passes, as the drivers run them.
    static void RunUpdatePass();
    static void RunLateUpdatePass();
    static void RunPhysicsPass();
    static void RunCameraPass();

    /// Entries, active and deferred, in the per-frame list (for diagnostics and benchmarks).
    static int UpdateEntryCount();
    /// Forgets every registration and driver; for a fresh engine in the same process.
    static void Reset();
};

} // namespace zb
