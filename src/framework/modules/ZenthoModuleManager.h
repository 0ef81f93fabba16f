#pragma once
/// ZenthoModuleManager: the registry of the framework's module objects. It creates the persistent
/// root "Zentho" and one child object per module name. Main thread only.
#include <map>
#include <string>

#include "engine/scene/SceneObject.h"
#include "framework/util/Delegate.h"

namespace zb {

class ZenthoModuleManager {
public:
    static constexpr const char* RootName = "Zentho";

    /// Creates the module's object ("Zentho" is the root itself) under the root and records it.
    /// Throws std::invalid_argument("moduleName") for an empty name and std::logic_error for a name
    /// registered before. With onDestroy, an OnDestroyCaller on the object calls it when destroyed.
    static Ref<SceneObject> RegisterModule(const std::string& moduleName, Delegate<void()> onDestroy = nullptr);
    /// The root for "Zentho" (initialising the registry), null for an empty or unknown name or before
    /// the registry is initialised.
    static Ref<SceneObject> GetModuleRoot(const std::string& moduleName);
    /// Once: creates the root, kept across scene loads, and the empty map.
    static void Initialize();
    static bool IsInitialized();
    /// Forgets the registry; for a fresh engine in the same process.
    static void Reset();
};

} // namespace zb
