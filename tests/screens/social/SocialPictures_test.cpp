// Pictures of the invite window, the friends list, the sandbox network's sheets and the reward
// dialog's share button, saved in the build folder to be judged by eye. Skipped where no GL
// context can be made.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "game/data/RunnerModel.h"
#include "game/startup/StartUpLoading.h"
#include "sandbox/social/SandboxSocialNetwork.h"
#include "sandbox/social/SocialSheet.h"
#include "screens/rewards/RewardUI.h"
#include "screens/social/FriendItemScrollReceiver.h"
#include "screens/social/FriendsUI.h"
#include "screens/social/InviteUICtrl.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

// Finds the tab anew on each call, and a tab not yet built counts as not ready. The loading
// overlay must be gone too, or it would be in the picture.
bool ListReady(test::GameDriver& game)
{
    auto tab = game.Find("GiftTab");
    auto friends = tab ? tab->GetComponent<FriendsUI>() : Ref<FriendsUI>();
    return friends && friends->IsReady() && !LoadingUI::IsShowing();
}

/// Every row's profile picture has come from the server.
bool PicturesShown(test::GameDriver& game)
{
    const auto rows = game.engine().GetScene().FindAll<FriendItemScrollReceiver>();
    for (const auto& row : rows)
        if (!row->_profilePic || row->_profilePic->CurrentUrl().empty())
            return false;
    // With no rows the loop finds nothing missing, so an empty list has to be refused here or the
    // wait would end before the list is built.
    return !rows.empty();
}

TEST(SocialPictures, InviteWindowFriendsAndSheets)
{
    const test::TempFolder folder;
    test::GameDriver game({.pictures = true, .dataDir = folder.StoryTold().path()});
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied([] { return StartUpLoading::Inst() && !StartUpLoading::Inst()->IsActive(); }));
    game.RunFor(1);
    // The first picture decides whether the test can run at all. After it, a picture that cannot
    // be saved is a failure and not a skip.
    if (!game.Picture("social_home.png"))
        GTEST_SKIP() << "no GL context";

    InviteUICtrl::_inst()->Show(false);
    game.RunFor(1);
    EXPECT_TRUE(game.Picture("social_invite.png"));
    ASSERT_TRUE(game.Tap("GiftTabToggle"));
    ASSERT_TRUE(game.RunUntil([&] { return game.Find("FriendsLoginButton") && !LoadingUI::IsShowing(); }, 5));
    game.RunFor(0.5);
    EXPECT_TRUE(game.Picture("social_login_prompt.png"));
    ASSERT_TRUE(game.Tap("FriendsLoginButton"));
    game.RunFor(0.5);
    EXPECT_TRUE(game.Picture("social_login_sheet.png"));
    ASSERT_TRUE(game.Tap("SocialSheetConfirm"));
    ASSERT_TRUE(game.RunUntilReplied([&] { return ListReady(game) && PicturesShown(game); }));
    game.RunFor(1.5); // the pictures fade in
    EXPECT_TRUE(game.Picture("social_friends.png"));
    ASSERT_TRUE(game.Tap("SendGiftsButton"));
    game.RunFor(0.5);
    EXPECT_TRUE(game.Picture("social_request_sheet.png"));
    ASSERT_TRUE(game.Tap("SocialSheetCancel"));
    // Two steps let the tab begin its rebuild; the old list could otherwise satisfy ListReady at
    // once.
    game.Step();
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied([&] { return ListReady(game); }));
    game.RunFor(1);
    EXPECT_TRUE(game.Picture("social_friends_sent.png"));
    ASSERT_TRUE(game.Tap("InviteClose"));
    game.Step();

    // The dialog is shown directly, so no runner has to be unlocked first.
    RewardUI::Show(4, RunnerModel::GetNomletName(4), 1, 0, 0, 0, "RW_TITLE_NOMLET_UNLOCKED", "RW_MSG_NOMLET_UNLOCKED",
                   true);
    game.RunFor(0.5);
    EXPECT_TRUE(game.Picture("social_reward_share.png"));
    // The login made above still holds, so the share's own sheet is expected here and not the
    // login sheet.
    ASSERT_TRUE(game.Tap("RewardShareButton"));
    game.RunFor(0.5);
    EXPECT_TRUE(game.Picture("social_share_sheet.png"));
}

} // namespace
} // namespace zb
