#include "scenes/play/PlayScene.h"

#include "engine/scene/SceneObject.h"
#include "net/analytics/AnalyticsMgr.h"
#include "scenes/home/FieldScene.h"
#include "scenes/hud/HomeHud.h"
#include "scenes/inbox/InboxScreen.h"
#include "scenes/rewards/RewardDialogs.h"
#include "scenes/shop/NomletShopScreen.h"
#include "scenes/social/InviteScreen.h"
#include "scenes/startup/StartUpScreen.h"

namespace zb {

void BuildPlayScene()
{
    BuildFieldScene();
    SceneObject::Create("AnalyticsMgr")->AddComponent<AnalyticsMgr>();
    BuildHomeHud();
    BuildNomletShop();
    BuildInbox();
    BuildRewardDialog();
    BuildMysteryBox();
    BuildInviteWindow();
    BuildStartUpScreen();
}

} // namespace zb
