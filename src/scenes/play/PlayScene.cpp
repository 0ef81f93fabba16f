#include "scenes/play/PlayScene.h"

#include "engine/scene/SceneObject.h"
#include "net/analytics/AnalyticsMgr.h"
#include "purchases/ads/AdMgr.h"
#include "scenes/gemstore/GemStoreScreen.h"
#include "scenes/home/FieldScene.h"
#include "scenes/hud/HomeHud.h"
#include "scenes/inbox/InboxScreen.h"
#include "scenes/offline/OfflineBonusScreen.h"
#include "scenes/rewards/RewardDialogs.h"
#include "scenes/shop/NomletShopScreen.h"
#include "scenes/speedboost/SpeedBoostScreen.h"
#include "scenes/startup/StartUpScreen.h"
#include "scenes/tickets/TicketShopScreen.h"
#include "scenes/ufo/UfoScreens.h"
#include "screens/daily/DailyReward.h"

namespace zb {

void BuildPlayScene()
{
    BuildFieldScene();
    SceneObject::Create("AnalyticsMgr")->AddComponent<AnalyticsMgr>();
    SceneObject::Create("AdMgr")->AddComponent<AdMgr>();
    BuildHomeHud();
    BuildUfoFlyer();
    BuildNomletShop();
    BuildGemStore();
    BuildInbox();
    BuildTicketShop();
    BuildSpeedBoostOffer();
    BuildUfoBonus();
    BuildOfflineBonus();
    SceneObject::Create("DailyReward")->AddComponent<DailyReward>();
    BuildRewardDialog();
    BuildMysteryBox();
    BuildStartUpScreen();
}

} // namespace zb
