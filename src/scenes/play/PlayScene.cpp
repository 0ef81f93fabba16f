/*
 * Builds the whole play scene in one pass: the field, the analytics and ad managers, the HUD, then
 * the screens and the remaining managers. Most steps stand alone, but some pass parts on, so the
 * HUD must follow the field and come before the leaderboard. The refs that the builders return for
 * the leaderboard, inbox and offline bonus screens are not kept here.
 */
#include "scenes/play/PlayScene.h"

#include "engine/scene/SceneObject.h"
#include "game/home/CoinSplash.h"
#include "game/hud/HUD.h"
#include "net/analytics/AnalyticsMgr.h"
#include "purchases/ads/AdMgr.h"
#include "scenes/gemstore/GemStoreScreen.h"
#include "scenes/home/FieldScene.h"
#include "scenes/hud/HomeHud.h"
#include "scenes/inbox/InboxScreen.h"
#include "scenes/leaderboard/LeaderboardScreen.h"
#include "scenes/offline/OfflineBonusScreen.h"
#include "scenes/quests/QuestScreen.h"
#include "scenes/rewards/RewardDialogs.h"
#include "scenes/settings/SettingsScreen.h"
#include "scenes/shop/NomletShopScreen.h"
#include "scenes/social/InviteScreen.h"
#include "scenes/speedboost/SpeedBoostScreen.h"
#include "scenes/startup/StartUpScreen.h"
#include "scenes/tickets/TicketShopScreen.h"
#include "scenes/tutorial/TutorialLayer.h"
#include "scenes/ufo/UfoScreens.h"
#include "screens/daily/DailyReward.h"
#include "screens/notifications/LocalNotificationMgr.h"
#include "screens/notifications/PushNotificationMgr.h"

namespace zb {

void BuildPlayScene()
{
    const PlayField field = BuildFieldScene();
    SceneObject::Create("AnalyticsMgr")->AddComponent<AnalyticsMgr>();
    SceneObject::Create("AdMgr")->AddComponent<AdMgr>();
    const HomeHudParts hud = BuildHomeHud();
    // The splash is made with the field, before the HUD's coin exists, so the link can be set only
    // now. A field without a splash is allowed.
    if (field.coinSplash)
        field.coinSplash->_coinObj = hud.coinIcon; // a claim's coins fly to the wallet's coin
    // Needs the finished HUD, and its result must be kept until BuildLeaderboardScreen below,
    // which gives the labels to the manager.
    const LeaderboardWidget leaderboardWidget = BuildMetaButtons(*hud.hud);
    BuildUfoFlyer();
    BuildNomletShop();
    BuildGemStore();
    BuildQuestScreen();
    BuildLeaderboardScreen(leaderboardWidget);
    BuildInbox();
    BuildTicketShop();
    BuildSpeedBoostOffer();
    BuildUfoBonus();
    BuildOfflineBonus();
    SceneObject::Create("DailyReward")->AddComponent<DailyReward>();
    BuildRewardDialog();
    BuildMysteryBox();
    BuildSettingsScreen();
    BuildDebugMenu();
    // Push and local notifications share one object, so removing or disabling it affects both
    // managers.
    auto notifications = SceneObject::Create("Notifications");
    notifications->AddComponent<PushNotificationMgr>();
    notifications->AddComponent<LocalNotificationMgr>();
    BuildInviteWindow();
    BuildStartUpScreen();
    BuildTutorialLayer();
}

} // namespace zb
