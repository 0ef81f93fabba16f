#include "scenes/play/PlayScene.h"

#include "engine/scene/SceneObject.h"
#include "game/home/CoinSplash.h"
#include "net/analytics/AnalyticsMgr.h"
#include "scenes/home/FieldScene.h"
#include "scenes/hud/HomeHud.h"
#include "scenes/rewards/RewardDialogs.h"
#include "scenes/shop/NomletShopScreen.h"
#include "scenes/startup/StartUpScreen.h"

namespace zb {

void BuildPlayScene()
{
    const PlayField field = BuildFieldScene();
    SceneObject::Create("AnalyticsMgr")->AddComponent<AnalyticsMgr>();
    const HomeHudParts hud = BuildHomeHud();
    if (field.coinSplash)
        field.coinSplash->_coinObj = hud.coinIcon; // a claim's coins fly to the wallet's coin
    BuildNomletShop();
    BuildRewardDialog();
    BuildMysteryBox();
    BuildStartUpScreen();
}

} // namespace zb
