#include "game/startup/ReloaderMain.h"

#include "purchases/TrovixIAPManager.h"
#include "purchases/TrovixIAPSyncNamespace.h"

#include "engine/scene/Scene.h"
#include "framework/update/UpdateMgr.h"
#include "game/data/RemoteDataMgr.h"
#include "platform/Clock.h"

namespace zb {

void ReloaderMain::Reload()
{
    UpdateMgr::StopAllCoroutines();
    // The purchase layer outlives the scene: forget what belonged to the stopped routines and the
    // old scene's dialogs, and take up again the waits of purchases that were under way.
    NewIAP::TrovixIAPManager::StaticCleanUp();
    NewIAP::TrovixIAPSyncNamespace::StaticCleanup();
    NewIAP::TrovixIAPManager::RestartAwardWaits();
    Scene::Active().Load(0);
}

double ReloaderMain::RebootLimitSeconds()
{
    auto data = RemoteDataMgr::_inst();
    if (data && data->GameConfig())
        return data->GameConfig()->reboot_time;
    return 30;
}

void ReloaderMain::Start()
{
    _pausedTime = Clock::Current().UnixMillis();
    _initialized = true;
}

void ReloaderMain::OnApplicationPause(bool paused)
{
    if (!_initialized)
        return;
    const int64_t now = Clock::Current().UnixMillis();
    if (paused) {
        _pausedTime = now;
        return;
    }
    if (double(now - _pausedTime) / 1000.0 > RebootLimitSeconds())
        _reloadDue = true;
}

void ReloaderMain::Update()
{
    if (!_reloadDue)
        return;
    _reloadDue = false;
    Reload();
}

} // namespace zb
