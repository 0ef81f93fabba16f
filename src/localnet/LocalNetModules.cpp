/*
 * Ties the debug link's life to engine events. The hooks added before the first scene register
 * types, settings and module objects and create the service; the one after it initializes that
 * service. Pause events and teardown reach the service through the shared DebugNetwork instance,
 * so each handler first checks that there is one.
 */
#include "localnet/LocalNetModules.h"

#include "engine/Engine.h"
#include "framework/modules/ModuleComponent.h"
#include "framework/modules/ZenthoModuleManager.h"
#include "localnet/Broadcaster.h"
#include "localnet/DebugNetwork.h"

namespace zb {
namespace {

/// The module object is destroyed with the engine: the link's sockets and threads end with it.
void CloseDebugNetwork()
{
    // Closing comes first, while the instance can still be reached; afterwards the raw settings
    // pointer is cleared too.
    if (auto instance = DebugNetwork::Inst())
        instance->Close();
    DebugNetwork::SetInst(nullptr);
    Broadcaster::SetSettings(nullptr);
}

} // namespace

void InstallLocalNetwork(Engine& engine, LocalNetOptions options)
{
    engine.AddBeforeFirstScene(&LocalNetworkModule::Module::Wake);
    // Options are captured by value because the hook runs after this function has returned. The
    // settings object they point to is not copied and must outlive the link.
    engine.AddBeforeFirstScene([options] { DebugNetworkModule::Module::Wake(options); });
    engine.AddAfterFirstScene(&DebugNetworkModule::Module::Start);
}

void LocalNetworkModule::Module::Wake()
{
    _moduleObject = ZenthoModuleManager::RegisterModule(Name);
}

void DebugNetworkModule::Module::Wake(const LocalNetOptions& options)
{
    RegisterLinkTypes();
    Broadcaster::SetSettings(options.settings);
    _moduleObject = ZenthoModuleManager::RegisterModule(Name, &CloseDebugNetwork);
    auto pause = _moduleObject->AddComponent<OnApplicationPauseCaller>();
    pause->_onApplicationPauseFunction += &OnPause;
    auto instance = std::make_shared<DebugNetwork>();
    instance->Configure(options.port, options.editorPort);
    // Published only after Configure, so whoever finds the instance sees its ports already set.
    DebugNetwork::SetInst(std::move(instance));
}

void DebugNetworkModule::Module::Start()
{
    if (auto instance = DebugNetwork::Inst())
        instance->Initialize();
}

void DebugNetworkModule::Module::OnPause(bool paused)
{
    auto instance = DebugNetwork::Inst();
    if (!instance)
        return;
    if (paused)
        instance->Suspend();
    else
        instance->Resume();
}

} // namespace zb
