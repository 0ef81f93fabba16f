/*
 * Requests the load from a coroutine that always yields first, so it never happens inside Start
 * itself.
 */
#include "game/startup/Reloader.h"

#include "engine/scene/Scene.h"
#include "framework/routines/CoroutineMgr.h"

namespace zb {

void Reloader::Start()
{
    CoroutineMgr::StartCoroutine(DoLoad());
}

Routine Reloader::DoLoad()
{
    if (_wait)
        co_yield 1.0f;
    else
        co_yield nullptr;
    Scene::Active().Load(_sceneIndex);
}

} // namespace zb
