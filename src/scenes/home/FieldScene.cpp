/*
 * Builds the services' screens and the data manager first, then the play field, and wires the
 * battle screens to that field before returning it.
 */
#include "scenes/home/FieldScene.h"

#include "engine/scene/SceneObject.h"
#include "game/data/RemoteDataMgr.h"
#include "scenes/battle/BattleScreens.h"
#include "scenes/home/PlayField.h"
#include "scenes/services/ServiceScreens.h"

namespace zb {

PlayField BuildFieldScene()
{
    BuildServiceScreens();
    SceneObject::Create("RemoteDataMgr")->AddComponent<RemoteDataMgr>();
    PlayField field = BuildPlayField();
    BuildBattleScreens(field);
    return field;
}

} // namespace zb
