#include "scenes/play/PlayScene.h"

#include "engine/scene/SceneObject.h"
#include "game/home/CoinSplash.h"
#include "game/hud/HUD.h"
#include "net/analytics/AnalyticsMgr.h"
#include "scenes/gemstore/GemStoreScreen.h"
#include "scenes/home/FieldScene.h"
#include "scenes/hud/HomeHud.h"
#include "scenes/inbox/InboxScreen.h"
#include "scenes/leaderboard/LeaderboardScreen.h"
#include "scenes/quests/QuestScreen.h"
#include "scenes/rewards/RewardDialogs.h"
#include "scenes/settings/SettingsScreen.h"
#include "scenes/shop/NomletShopScreen.h"
#include "scenes/startup/StartUpScreen.h"
#include "scenes/tutorial/TutorialLayer.h"
#include "screens/notifications/LocalNotificationMgr.h"
#include "screens/notifications/PushNotificationMgr.h"

namespace zb {

void BuildPlayScene()
{
    const PlayField field = BuildFieldScene();
    SceneObject::Create("AnalyticsMgr")->AddComponent<AnalyticsMgr>();
    const HomeHudParts hud = BuildHomeHud();
    if (field.coinSplash)
        field.coinSplash->_coinObj = hud.coinIcon; // a claim's coins fly to the wallet's coin
    const LeaderboardWidget leaderboardWidget = BuildMetaButtons(*hud.hud);
    BuildNomletShop();
    BuildGemStore();
    BuildQuestScreen();
    BuildLeaderboardScreen(leaderboardWidget);
    BuildInbox();
    BuildRewardDialog();
    BuildMysteryBox();
    BuildSettingsScreen();
    BuildDebugMenu();
    auto notifications = SceneObject::Create("Notifications");
    notifications->AddComponent<PushNotificationMgr>();
    notifications->AddComponent<LocalNotificationMgr>();
    BuildStartUpScreen();
    BuildTutorialLayer();
}

} // namespace zb
