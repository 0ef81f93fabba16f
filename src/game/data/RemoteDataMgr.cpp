/*
 * Sets up and tears down the single data manager. Waking publishes the instance and installs its
 * game core services, starting launches the login, and destruction undoes these steps.
 */
#include "game/data/RemoteDataMgr.h"

#include "engine/scene/SceneObject.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/data/GameCoreSupply.h"
#include "net/NetworkMgr.h"
#include "platform/Log.h"

namespace zb {
namespace {
Ref<RemoteDataMgr> s_inst;
} // namespace

RemoteDataMgr::RemoteDataMgr() = default;
RemoteDataMgr::~RemoteDataMgr() = default;

Ref<RemoteDataMgr> RemoteDataMgr::_inst()
{
    return s_inst;
}

void RemoteDataMgr::Awake()
{
    // Returning here also leaves _gameCoreSupply null, so a later manager never replaces the
    // installed services.
    if (s_inst)
        return; // a later manager leaves the first one in place
    s_inst = RefOf(*this);
    NetworkMgr::Inst(); // the gateway of every game-server call, made on demand for the whole run
    _gameCoreSupply = std::make_unique<GameCoreSupply>(*this);
    GameCoreServices::Install(_gameCoreSupply.get());
}

void RemoteDataMgr::Start()
{
    Login();
}

void RemoteDataMgr::OnDestroy()
{
    CoroutineMgr::StopCoroutine(_loginCo);
    _loginCo = nullptr;
    // Only the manager whose supply is still installed removes it; destroying a later manager
    // leaves the first one's services working.
    if (_gameCoreSupply && GameCoreServices::Current() == _gameCoreSupply.get())
        GameCoreServices::Install(nullptr);
    if (s_inst.Get() == this)
        s_inst.Reset();
}

std::shared_ptr<GameConfigModel> RemoteDataMgr::GameConfig() const
{
    return _loginResult ? _loginResult->gameConfig : nullptr;
}

void RemoteDataMgr::PauseFreeSpawning()
{
    ++_pauseFreeSpawning;
}

void RemoteDataMgr::UnpauseFreeSpawning()
{
    // Resetting to 0 keeps an extra unpause from cancelling the next pause.
    if (--_pauseFreeSpawning < 0) {
        _pauseFreeSpawning = 0;
        Log::Error("RemoteDataMgr", "pause/unpause mistmatch...");
    }
}

} // namespace zb
