#pragma once
// What the offer screens' play-throughs share: a server whose features all open at level 1, a
// driver that waits until the home table is up, and reads of the player as the client holds it.
#include <gtest/gtest.h>

#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "screens/rewards/RewardUI.h"
#include "support/GameDriver.h"
#include "support/ServerAssets.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb::test {

/// The shipped server data with every gate open from the start and no experiments, changed by `config`.
inline ServerAssets OpenServer(const TempFolder& folder, const nlohmann::json& config = nlohmann::json::object())
{
    ServerAssets assets(folder.path());
    assets.Server({{"experiments", nlohmann::json::array()}});
    assets.Config({{"shop_unlock_level", 0},
                   {"speed_boost_unlock_level", 0},
                   {"battle_unlock_level", 0},
                   {"ufo_unlock_level", 0},
                   {"speed_ad_unlock", 0},
                   {"quests_unlock_level", 0}});
    assets.Config(config);
    return assets;
}

inline bool HomeReady()
{
    return GameDriver::Ready();
}

inline PlayerModel& Player()
{
    return *RemoteDataMgr::_inst()->_player;
}

inline bool RewardShowing()
{
    return RewardUI::Inst() && !RewardUI::IsReady();
}

/// Nothing waits on the server and no dialog is up.
inline bool Settled()
{
    return !LoadingUI::IsShowing();
}

/// A game on `assets` in `folder`, at the home table.
struct OfferGame {
    OfferGame(const TempFolder& folder, const ServerAssets& assets, bool pictures = false)
        : game({.pictures = pictures, .dataDir = folder.StoryTold().path(), .serverAssets = assets.path()})
    {
        game.Step();
        EXPECT_TRUE(game.RunUntilServed(HomeReady));
        game.RunFor(0.5);
    }
    GameDriver game;
};

} // namespace zb::test
