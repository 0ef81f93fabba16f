#pragma once
/// The start-up stubs of the framework's modules. Each registers its module object under its Name in
/// its wake hook (before the first scene loads), keeps it, and sets up its manager; some have a start
/// hook (after the first scene has loaded). A wake hook uses only its own module's object. Other
/// layers add stubs of the same shape.
#include "engine/scene/SceneObject.h"

namespace zb::framework::internal {

namespace ZenthoBaseModule {
struct Module {
    static constexpr const char* Name = "Zentho";
    static inline Ref<SceneObject> _moduleObject;
    static void Wake();
    static void Start() {}
};
/// The base module's start-up step as a plain call: it only registers the camera registry's
/// scene-loaded callback. No hook calls it; the wake hook above does the same and more.
struct BaseModuleInit {
    static void Wake();
};
} // namespace ZenthoBaseModule

namespace UpdateMgrModule {
struct Module {
    static constexpr const char* Name = "UpdateMgr";
    static inline Ref<SceneObject> _moduleObject;
    /// Sets the delay after a failed callback to 1 second.
    static void Wake();
    static void Start();
};
} // namespace UpdateMgrModule

namespace CoroutineMgrModule {
struct Module {
    static constexpr const char* Name = "CoroutineMgr";
    static inline Ref<SceneObject> _moduleObject;
    /// Attaches the host of engine waits.
    static void Wake();
};
} // namespace CoroutineMgrModule

namespace JobMgrModule {
struct Module {
    static constexpr const char* Name = "JobMgr";
    static inline Ref<SceneObject> _moduleObject;
    /// Starts the default job manager's workers and hooks its shutdown to the quit.
    static void Wake();
    /// Registers the job pump at update priority 2000.
    static void Start();
};
} // namespace JobMgrModule

namespace ThreadMgrModule {
struct Module {
    static constexpr const char* Name = "ThreadMgr";
    static inline Ref<SceneObject> _moduleObject;
    /// Records the main thread.
    static void Wake();
};
} // namespace ThreadMgrModule

/// Modules whose objects exist for others to use; their hooks only register them.
namespace JsonModule {
struct Module {
    static constexpr const char* Name = "Json";
    static inline Ref<SceneObject> _moduleObject;
    static void Wake();
};
} // namespace JsonModule

namespace MemoryPoolModule {
struct Module {
    static constexpr const char* Name = "Pool";
    static inline Ref<SceneObject> _moduleObject;
    static void Wake();
};
} // namespace MemoryPoolModule

namespace BatchRendererModule {
struct Module {
    static constexpr const char* Name = "BatchRenderer";
    static inline Ref<SceneObject> _moduleObject;
    static void Wake();
};
} // namespace BatchRendererModule

} // namespace zb::framework::internal
