#include "scenes/play/PlayScene.h"

#include "engine/scene/SceneObject.h"
#include "game/data/RemoteDataMgr.h"
#include "net/analytics/AnalyticsMgr.h"
#include "scenes/home/PlayField.h"
#include "scenes/hud/HomeHud.h"
#include "scenes/rewards/RewardDialogs.h"
#include "scenes/services/ServiceScreens.h"
#include "scenes/shop/NomletShopScreen.h"
#include "scenes/startup/StartUpScreen.h"

namespace zb {

void BuildPlayScene()
{
    BuildServiceScreens();
    SceneObject::Create("AnalyticsMgr")->AddComponent<AnalyticsMgr>();
    BuildPlayField();
    SceneObject::Create("RemoteDataMgr")->AddComponent<RemoteDataMgr>();
    BuildHomeHud();
    BuildNomletShop();
    BuildRewardDialog();
    BuildMysteryBox();
    BuildStartUpScreen();
}

} // namespace zb
