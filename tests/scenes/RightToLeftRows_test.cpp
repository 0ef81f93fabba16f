// In Arabic each row runs from the right, as its words do: the parts of the shop's rows, the inbox's
// tabs, messages and promo-code box, the quests, the leaderboard's and the friends' rows, the race's
// opponent card and the reward dialog's rows stand in mirrored order, and a locked level's "???" or
// a friend's name in Latin letters aligns with the words around it. Pictures of the screens go to
// the build folder, to be judged by eye where a GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/battle/CombatHUD.h"
#include "game/data/MessageModel.h"
#include "game/home/MainUICtrl.h"
#include "game/hud/HUD.h"
#include "screens/inbox/Inbox.h"
#include "screens/inbox/MessageEntry.h"
#include "screens/leaderboard/LeaderboardMgr.h"
#include "screens/rewards/RewardUI.h"
#include "screens/shop/NomletShop.h"
#include "screens/social/FriendsUI.h"
#include "screens/social/InviteUICtrl.h"
#include "support/GameDriver.h"
#include "support/Gifts.h"
#include "support/ServerAssets.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/LoadingUI.h"
#include "ui_services/localization/Localizer.h"

namespace zb {
namespace {

float MiddleX(const SceneObject& root, const std::string& path)
{
    const Transform* part = root.transform().Find(path);
    EXPECT_TRUE(part) << path;
    return part ? part->Owner().GetComponent<RectTransform>()->ScreenRect().Center().x : 0;
}

/// The parts of a row from the left of the screen to its right.
std::vector<float> Xs(const SceneObject& root, const std::vector<std::string>& paths)
{
    std::vector<float> xs;
    for (const std::string& path : paths)
        xs.push_back(MiddleX(root, path));
    return xs;
}

bool RunsFromTheRight(const std::vector<float>& xs)
{
    return std::is_sorted(xs.rbegin(), xs.rend());
}

/// Whether the parts of the row found by `name` run from the right; false when it shows no such row.
bool RowRunsFromTheRight(test::GameDriver& game, const std::string& name, const std::vector<std::string>& parts)
{
    const Ref<SceneObject> row = game.Find(name);
    return row && RunsFromTheRight(Xs(*row, parts));
}

/// The space between a text's last glyph and the right edge of its box, in points.
float GapAtTheRight(const Text& text)
{
    float right = 0;
    for (const PlacedGlyph& glyph : text.Layout()->glyphs)
        right = std::max(right, glyph.rect.x + glyph.rect.w);
    return text.Owner().GetComponent<RectTransform>()->ScreenRect().w - right;
}

TEST(RightToLeftRows, InArabicEachRowRunsFromTheRight)
{
    const test::TempFolder folder;
    test::ServerAssets assets(folder.path());
    assets.Config({{"shop_unlock_level", 0}, {"quests_unlock_level", 0}}).NoDailyRewards();
    test::GameDriver game(
        {.pictures = true, .dataDir = folder.StoryTold().path(), .serverAssets = assets.path(), .language = "ar"});
    ASSERT_TRUE(game.RunUntilReplied(test::GameDriver::Ready));
    game.RunFor(1);

    // The shop: the runner at the right, its level and name, the price at the left.
    ASSERT_TRUE(game.Tap("ShopButton"));
    game.RunFor(1);
    int locked = 0;
    for (const auto& row : NomletShop::Inst()->_scrollView->GetComponent<ScrollView>()->Content()->Owner().Children()) {
        if (!row->ActiveSelf())
            continue;
        EXPECT_TRUE(RunsFromTheRight(Xs(*row, {"Plate", "Info/Level"}))) << "a shop row";
        const Ref<Text> name = row->transform().Find("Info/Name")->Owner().GetComponent<Text>();
        if (name->GetText() == "???") {
            ++locked;
            EXPECT_LT(GapAtTheRight(*name), 2) << "a locked level's name aligns right";
        }
    }
    EXPECT_GT(locked, 0);
    ASSERT_TRUE(game.Tap("ShopClose"));
    game.RunFor(1);

    // The inbox's first tab at the right, and a message's marker, its subject and its action from the
    // right.
    auto posted = std::make_shared<MessageEntry::Data>();
    posted->_messageData = std::make_shared<MessageModel>();
    posted->_messageData->subject = Localizer::Get("RW_TITLE_DAILY_REWARD");
    posted->_messageData->action = "claim";
    posted->_catgory = "test";
    Inbox::Inst()->AddLocalMesasge(posted);
    if (!game.Find("Inbox"))
        ASSERT_TRUE(game.Tap("InboxButton"));
    game.RunFor(1);
    EXPECT_GT(game.ScreenPointOf("InboxTabMessages")->x, game.ScreenPointOf("InboxTabNews")->x);
    EXPECT_TRUE(RowRunsFromTheRight(game, "MessageRow", {"Marker", "Subject", "MessageAction"}));
    // The promo-code box under the news: the field at the right, its button at the left.
    ASSERT_TRUE(game.Tap("InboxTabNews"));
    game.RunFor(1);
    EXPECT_TRUE(RowRunsFromTheRight(game, "PromoBox", {"PromoInput", "PromoClaim"})) << "the promo-code box";
    game.Picture("rtl_inbox_news.png");
    ASSERT_TRUE(game.Tap("InboxClose"));
    game.RunFor(1);

    // A quest: its reward at the right, then its progress and its count.
    ASSERT_TRUE(game.Tap("QuestButton"));
    game.RunFor(1);
    EXPECT_TRUE(RowRunsFromTheRight(game, "QuestRow", {"RewardPlate", "Progress", "ProgressText"}));
    ASSERT_TRUE(game.Tap("QuestClose"));
    game.RunFor(1);

    // The leaderboard: the rank at the right, then the name, the rewards at the left.
    HUD::Inst()->OnOpenLeaderboard();
    ASSERT_TRUE(
        game.RunUntilReplied([] { return LeaderboardMgr::Inst()->_mainGO->ActiveSelf() && !LoadingUI::IsShowing(); }));
    game.RunFor(1);
    EXPECT_TRUE(RowRunsFromTheRight(game, "PlayerRankingRow", {"Rank", "Name", "Rewards"})) << "the player's own row";
    game.Picture("rtl_leaderboard.png");
    ASSERT_TRUE(game.Tap("LeaderboardClose"));
    game.RunFor(1);

    // The friends: the check box at the right, then the picture and the name, the buttons at the left;
    // the select-all box at the right of its caption.
    InviteUICtrl::_inst()->Show(false);
    game.RunFor(1);
    ASSERT_TRUE(game.Tap("GiftTabToggle"));
    ASSERT_TRUE(game.RunUntil([&] { return game.Find("FriendsLoginButton") && !LoadingUI::IsShowing(); }, 5));
    ASSERT_TRUE(game.Tap("FriendsLoginButton"));
    game.RunFor(0.5);
    ASSERT_TRUE(game.Tap("SocialSheetConfirm"));
    ASSERT_TRUE(game.RunUntilReplied([&] {
        auto tab = game.Find("GiftTab");
        auto friends = tab ? tab->GetComponent<FriendsUI>() : Ref<FriendsUI>();
        return friends && friends->IsReady() && !LoadingUI::IsShowing();
    }));
    game.RunFor(1);
    const Ref<SceneObject> buddy = game.Find("FriendRow");
    ASSERT_TRUE(buddy);
    EXPECT_TRUE(RunsFromTheRight(
        Xs(*buddy, {"FriendCheck", "Picture", "FriendName", "FriendGiftButton", "FriendInvadeButton"})))
        << "a friend's row";
    const Ref<Text> buddyName = buddy->transform().Find("FriendName")->Owner().GetComponent<Text>();
    EXPECT_LT(GapAtTheRight(*buddyName), 2)
        << "a name in Latin letters, \"" << buddyName->GetText() << "\", aligns with the words around it";
    EXPECT_TRUE(RowRunsFromTheRight(game, "SelectAllRow", {"SelectAllToggle", "SelectAllToggle/SelectAllCaption"}));
    EXPECT_TRUE(RowRunsFromTheRight(game, "FriendsActions", {"SendGiftsButton", "ClaimGiftsButton"}))
        << "send, then claim";
    game.Picture("rtl_friends.png");
    ASSERT_TRUE(game.Tap("InviteClose"));
    game.RunFor(1);

    // The race's opponent card: the level box at the left of the names.
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    ASSERT_TRUE(test::GiveRunners(game, 1, 3));
    HUD::Inst()->OnBattleButtonClicked();
    ASSERT_TRUE(game.RunUntilReplied([] { return CombatHUD::_inst()->IsActive() && !LoadingUI::IsShowing(); }));
    game.RunFor(1.5);
    EXPECT_TRUE(RowRunsFromTheRight(game, "OpponentCard", {"OpponentName", "OpponentLevel"})) << "the opponent's card";
    EXPECT_TRUE(RowRunsFromTheRight(game, "OwnCard", {"OwnLevel", "OwnName", "OwnBank"})) << "the player's own card";
    game.Picture("rtl_race_line_up.png");

    // The reward: the runner at the right of its name, the amounts and the buttons in mirrored order.
    RewardUI::Inst()->ShowForFreeUpgrade(2, "", 1, 5, 0, 100, "RW_TITLE_THANK_YOU", "RW_MSG_DAILY_REWARD", "GD_BTN_OK",
                                         "GD_BTN_CANCEL");
    game.RunFor(1);
    EXPECT_TRUE(RowRunsFromTheRight(game, "RewardPanel", {"Body/NomletRow/Plate", "Body/NomletRow/Name"}));
    EXPECT_TRUE(RowRunsFromTheRight(game, "RewardPanel", {"Body/Amounts/RewardGems", "Body/Amounts/RewardCoins"}));
    EXPECT_TRUE(RowRunsFromTheRight(game, "RewardPanel", {"Buttons/RewardOkButton", "Buttons/RewardSecondButton"}));
}

} // namespace
} // namespace zb
