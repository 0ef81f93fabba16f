#include "scenes/play/PlayScene.h"

#include "engine/scene/SceneObject.h"
#include "game/hud/HUD.h"
#include "net/analytics/AnalyticsMgr.h"
#include "scenes/home/FieldScene.h"
#include "scenes/hud/HomeHud.h"
#include "scenes/inbox/InboxScreen.h"
#include "scenes/leaderboard/LeaderboardScreen.h"
#include "scenes/quests/QuestScreen.h"
#include "scenes/rewards/RewardDialogs.h"
#include "scenes/shop/NomletShopScreen.h"
#include "scenes/startup/StartUpScreen.h"

namespace zb {

void BuildPlayScene()
{
    BuildFieldScene();
    SceneObject::Create("AnalyticsMgr")->AddComponent<AnalyticsMgr>();
    auto hud = BuildHomeHud();
    const LeaderboardWidget leaderboardWidget = BuildMetaButtons(*hud);
    BuildNomletShop();
    BuildQuestScreen();
    BuildLeaderboardScreen(leaderboardWidget);
    BuildInbox();
    BuildRewardDialog();
    BuildMysteryBox();
    BuildStartUpScreen();
}

} // namespace zb
