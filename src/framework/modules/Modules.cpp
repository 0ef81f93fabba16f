/*
 * Ties the framework's modules to the engine's start-up: InstallModules hands WakeModules and
 * StartModules to the engine, to run before and after the first scene. Each wake hook registers
 * its module object through RegisterStub, then sets up its manager if it has one. ResetModules has
 * to run before the modules are woken again in the same process, because the module registry
 * throws on a name it already holds.
 */
#include "framework/modules/Modules.h"

#include "engine/Engine.h"
#include "framework/cameras/XRCameras.h"
#include "framework/jobs/JobMgr.h"
#include "framework/modules/ModuleComponent.h"
#include "framework/modules/ModuleStubs.h"
#include "framework/modules/ZenthoModuleManager.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/threads/ThreadMgr.h"
#include "framework/update/UpdateMgr.h"

namespace zb::framework {

namespace internal {

template <class M>
void RegisterStub()
{
    M::_moduleObject = ZenthoModuleManager::RegisterModule(M::Name);
}

void ZenthoBaseModule::Module::Wake()
{
    RegisterStub<Module>();
    // Does nothing by now, since the registration above has already initialised the registry. In
    // WakeModules the root exists even earlier: the "ThreadMgr" registration creates it.
    ZenthoModuleManager::Initialize();
    XRCameras::RegisterCallbacks();
}

void ZenthoBaseModule::BaseModuleInit::Wake()
{
    XRCameras::RegisterCallbacks();
}

void UpdateMgrModule::Module::Wake()
{
    RegisterStub<Module>();
    UpdateMgr::SetDelayAfterException(UpdateMgr::DefaultDelayAfterException);
}

void UpdateMgrModule::Module::Start()
{
    UpdateMgr::Start();
}

void CoroutineMgrModule::Module::Wake()
{
    RegisterStub<Module>();
    CoroutineMgr::Initialize();
}

void JobMgrModule::Module::Wake()
{
    RegisterStub<Module>();
    JobMgr::Wake();
}

void JobMgrModule::Module::Start()
{
    JobMgr::StartStep();
}

void ThreadMgrModule::Module::Wake()
{
    RegisterStub<Module>();
    ThreadMgr::Initialize();
}

void JsonModule::Module::Wake()
{
    RegisterStub<Module>();
}

void MemoryPoolModule::Module::Wake()
{
    RegisterStub<Module>();
}

void BatchRendererModule::Module::Wake()
{
    RegisterStub<Module>();
}

} // namespace internal

void InstallModules(Engine& engine)
{
    engine.AddBeforeFirstScene(&WakeModules);
    engine.AddAfterFirstScene(&StartModules);
}

void WakeModules()
{
    using namespace internal;
    // The main thread is recorded first, so that everything after it may ask.
    ThreadMgrModule::Module::Wake();
    L::Register();
    ZenthoBaseModule::Module::Wake();
    UpdateMgrModule::Module::Wake();
    CoroutineMgrModule::Module::Wake();
    JobMgrModule::Module::Wake();
    JsonModule::Module::Wake();
    MemoryPoolModule::Module::Wake();
    BatchRendererModule::Module::Wake();
}

void StartModules()
{
    using namespace internal;
    ZenthoBaseModule::Module::Start();
    UpdateMgrModule::Module::Start();
    JobMgrModule::Module::Start();
}

void ResetModules()
{
    // The job system stops first, while the update and coroutine managers and the module registry
    // are still in place.
    JobMgr::Quit();
    UpdateMgr::Reset();
    CoroutineMgr::Reset();
    ZenthoModuleManager::Reset();
    ThreadMgr::Reset();
    XRCameras::UnregisterCallbacks();
    XRCameras::ClearCache();
    // The flag is a process-wide static, so after a quit it would still read true for the next
    // engine.
    OnApplicationQuitCaller::ResetQuitCalled();
}

} // namespace zb::framework
