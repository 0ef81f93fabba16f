#pragma once
/// The two framework modules of the local network link and how the app installs them. Before the
/// first scene loads they register the module objects "LocalNetwork" and "DebugNetwork" and make
/// the debug service; after it has loaded the service opens its post office, broadcasts discovery
/// and serves "echo". Pausing the app suspends the post office, resuming resumes it.
#include "engine/scene/SceneObject.h"

namespace zb {

class Engine;
class KeyValueSettings;

struct LocalNetOptions {
    int port = 55558;       ///< the post office's UDP and TCP port, the first discovery port
    int editorPort = 55559; ///< the second discovery port
    /// Where the discovery identifier is kept; null: in memory for this run.
    KeyValueSettings* settings = nullptr;
};

/// Adds the modules' hooks; call after framework::InstallModules.
void InstallLocalNetwork(Engine& engine, LocalNetOptions options = {});

namespace LocalNetworkModule {
struct Module {
    static constexpr const char* Name = "LocalNetwork";
    static inline Ref<SceneObject> _moduleObject;
    static void Wake();
};
} // namespace LocalNetworkModule

namespace DebugNetworkModule {
struct Module {
    static constexpr const char* Name = "DebugNetwork";
    static inline Ref<SceneObject> _moduleObject;
    static void Wake(const LocalNetOptions& options);
    static void Start();
    static void OnPause(bool paused);
};
} // namespace DebugNetworkModule

} // namespace zb
