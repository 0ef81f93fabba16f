#include "framework/modules/Modules.h"

#include "engine/Engine.h"
#include "framework/jobs/JobMgr.h"
#include "framework/modules/ModuleComponent.h"
#include "framework/modules/ZenthoModuleManager.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/threads/ThreadMgr.h"
#include "framework/update/UpdateMgr.h"

namespace zb::framework {

void InstallModules(Engine& engine)
{
    engine.AddBeforeFirstScene(&WakeModules);
    engine.AddAfterFirstScene(&StartModules);
}

void WakeModules()
{
    // The main thread is recorded first, so that everything after it may ask.
    ZenthoModuleManager::RegisterModule("ThreadMgr");
    ThreadMgr::Initialize();
    L::Register();
    ZenthoModuleManager::RegisterModule(ZenthoModuleManager::RootName);
    ZenthoModuleManager::Initialize();
    ZenthoModuleManager::RegisterModule("UpdateMgr");
    UpdateMgr::SetDelayAfterException(UpdateMgr::DefaultDelayAfterException);
    ZenthoModuleManager::RegisterModule("CoroutineMgr");
    CoroutineMgr::Initialize();
    ZenthoModuleManager::RegisterModule("JobMgr");
    JobMgr::Wake();
    ZenthoModuleManager::RegisterModule("Json");
    ZenthoModuleManager::RegisterModule("Pool");
    ZenthoModuleManager::RegisterModule("BatchRenderer");
}

void StartModules()
{
    UpdateMgr::Start();
    JobMgr::StartStep();
}

void ResetModules()
{
    JobMgr::Quit();
    UpdateMgr::Reset();
    CoroutineMgr::Reset();
    ZenthoModuleManager::Reset();
    ThreadMgr::Reset();
    OnApplicationQuitCaller::ResetQuitCalled();
}

} // namespace zb::framework
