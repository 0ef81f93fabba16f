#include "scenes/home/FieldScene.h"

#include "engine/scene/SceneObject.h"
#include "game/data/RemoteDataMgr.h"
#include "scenes/home/PlayField.h"
#include "scenes/services/ServiceScreens.h"

namespace zb {

void BuildFieldScene()
{
    BuildServiceScreens();
    SceneObject::Create("RemoteDataMgr")->AddComponent<RemoteDataMgr>();
    BuildPlayField();
}

} // namespace zb
