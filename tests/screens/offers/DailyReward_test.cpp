// The daily reward: announced in the inbox after login, claimed from its message, and a claim that
// fails.
#include "screens/offers/OfferPlay.h"

#include "screens/daily/DailyReward.h"
#include "screens/inbox/Inbox.h"

namespace zb {
namespace {

using test::OfferGame;

/// The inbox window is up with the daily reward's message at the top.
void OpenAnnouncement(test::GameDriver& game)
{
    auto posted = [] {
        for (const auto& item : Inbox::Inst()->MessageItems())
            if (item->_catgory == DailyReward::kCategory)
                return true;
        return false;
    };
    Inbox::Inst()->Show();
    ASSERT_TRUE(game.RunUntilServed([&] {
        if (!posted())
            Inbox::Inst()->Show(); // rebuilds the list once the message is in
        return posted();
    }));
    game.RunFor(0.5);
    EXPECT_TRUE(game.ShowsText("Your daily reward is here!"));
}

int DailyMessages()
{
    int count = 0;
    for (const auto& item : Inbox::Inst()->MessageItems())
        count += item->_catgory == DailyReward::kCategory;
    return count;
}

TEST(DailyReward, TheInboxMessageClaimsTheRewardOnce)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder), true);
    test::GameDriver& game = play.game;
    OpenAnnouncement(game);
    game.Picture("daily-reward-message.png");
    const int64_t bank = test::Player().sc_bank;
    ASSERT_TRUE(game.Tap("MessageAction")); // the reward's row comes first
    ASSERT_TRUE(game.RunUntilServed(test::RewardShowing));
    game.RunFor(0.5);
    EXPECT_TRUE(game.ShowsText("Daily Reward"));
    EXPECT_TRUE(game.ShowsText("X 2,000"));
    EXPECT_EQ(test::Player().sc_bank, bank + 2000);
    game.Picture("daily-reward.png");
    ASSERT_TRUE(game.Tap("RewardOkButton"));
    Inbox::Inst()->Show();
    game.Step();
    EXPECT_EQ(DailyMessages(), 0);

    // The next check finds nothing due until tomorrow.
    game.RunFor(DailyReward::kRecheckSeconds + 2);
    ASSERT_TRUE(game.RunUntilServed([] { return !LoadingUI::IsShowing(); }));
    game.RunFor(1);
    Inbox::Inst()->Show();
    game.Step();
    EXPECT_EQ(DailyMessages(), 0);
}

TEST(DailyReward, AFailedClaimSaysSoAndWithdrawsTheMessage)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder));
    test::GameDriver& game = play.game;
    OpenAnnouncement(game);
    game.StopServer();
    ASSERT_TRUE(game.Tap("MessageAction"));
    ASSERT_TRUE(game.RunUntilServed([] { return GenericDialog::IsShowing(); }));
    game.Step();
    EXPECT_TRUE(game.ShowsText("The daily reward could not be claimed. Please try again later."));
    EXPECT_FALSE(test::RewardShowing());
    EXPECT_EQ(DailyMessages(), 0);
}

} // namespace
} // namespace zb
