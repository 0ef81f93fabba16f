#include "scenes/play/PlayScene.h"

#include "engine/scene/SceneObject.h"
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
    BuildFieldScene();
    SceneObject::Create("AnalyticsMgr")->AddComponent<AnalyticsMgr>();
    auto hud = BuildHomeHud();
    const LeaderboardWidget leaderboardWidget = BuildMetaButtons(*hud);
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
