#pragma once
/// The framework's modules and how the app starts them.
///
///   Engine engine;
///   zb::framework::InstallModules(engine);   // before Boot
///   engine.Boot(0);
///
/// Before the first scene loads the wake hooks create the root "Zentho" and the objects "UpdateMgr",
/// "CoroutineMgr", "JobMgr", "ThreadMgr", "Json", "Pool" and "BatchRenderer", record the main
/// thread and start the job system's workers. After it, the start hooks register the job pump.
/// Quitting the engine shuts the job system down.
namespace zb {
class Engine;
}

namespace zb::framework {

void InstallModules(Engine& engine);
/// The wake and start hooks, for a caller that runs the phases itself.
void WakeModules();
void StartModules();
/// Stops the job system and forgets every module and registration, so that a later engine in the
/// same process starts afresh.
void ResetModules();

} // namespace zb::framework
