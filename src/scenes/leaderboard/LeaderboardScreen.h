#pragma once
/// The leaderboard: the HUD's widget (button, rank, countdown, pending-reward badge) and the screen
/// with its two tabs, the event ranking and lifetime revenue, each with the player's own row.
#include "engine/core/Ref.h"

namespace zb {

class HUD;
class LeaderboardMgr;
class SceneObject;
class Text;

/// The widget's parts, made with the HUD and handed to the manager.
struct LeaderboardWidget {
    Ref<Text> countdown, rank, counter;
    Ref<SceneObject> counterObject;
};

/// The quest and leaderboard buttons of the home HUD, along its left edge.
LeaderboardWidget BuildMetaButtons(HUD& hud);
Ref<LeaderboardMgr> BuildLeaderboardScreen(const LeaderboardWidget& widget);

} // namespace zb
