// The ticket shop played with taps: a pack for gems, tickets for a video, the roads that buy
// nothing, and the gift that leads to the invite window.
#include "screens/offers/OfferPlay.h"

#include "engine/ui/Button.h"
#include "game/hud/HUD.h"
#include "sandbox/video/SandboxVideo.h"
#include "screens/social/InviteUICtrl.h"
#include "screens/tickets/TicketShop.h"

namespace zb {
namespace {

using test::OfferGame;

bool ShopOpen()
{
    return TicketShop::Inst() && TicketShop::Inst()->IsShowing();
}

TEST(TicketShop, SellsAPackForGemsOnceAndTicketsForAWatchedVideo)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder), true);
    test::GameDriver& game = play.game;
    const int64_t gems = test::Player().gems, tickets = test::Player().tickets;
    ASSERT_TRUE(game.Tap("Tickets"));
    game.Step();
    ASSERT_TRUE(ShopOpen());
    EXPECT_TRUE(game.ShowsText("x5"));
    EXPECT_TRUE(game.ShowsText("10 Gems"));
    game.Picture("ticket-shop.png");

    ASSERT_TRUE(game.Tap("TicketBuyButton"));
    TicketShop::Inst()->OnBuyWithGems(); // a second press while the first runs
    ASSERT_TRUE(game.RunUntilServed(test::RewardShowing));
    game.RunFor(0.5);
    EXPECT_EQ(test::Player().tickets, tickets + 5);
    EXPECT_EQ(test::Player().gems, gems - 10) << "one purchase for two presses";
    EXPECT_TRUE(game.ShowsText("X 5"));
    game.Picture("ticket-shop-thanks.png");
    ASSERT_TRUE(game.Tap("RewardOkButton"));
    game.Step();
    EXPECT_FALSE(ShopOpen()) << "the thanks close the shop";

    HUD::Inst()->OnBuyTickets();
    game.Step();
    ASSERT_TRUE(game.Tap("TicketVideoButton"));
    game.RunFor(sandbox::SandboxVideo::kVideoSeconds + 0.2);
    ASSERT_TRUE(game.Tap("VideoClose"));
    ASSERT_TRUE(game.RunUntilServed(test::RewardShowing));
    EXPECT_EQ(test::Player().tickets, tickets + 6);
    EXPECT_TRUE(game.ShowsText("X 1"));
    ASSERT_TRUE(game.Tap("RewardOkButton"));
    game.Step();
}

TEST(TicketShop, ASkippedOrMissingVideoSendsNothing)
{
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder));
    test::GameDriver& game = play.game;
    const int64_t tickets = test::Player().tickets;
    TicketShop::Inst()->Show();
    game.Step();
    ASSERT_TRUE(game.Tap("TicketVideoButton"));
    game.RunFor(1);
    ASSERT_TRUE(game.Tap("VideoSkip"));
    game.RunFor(1);
    EXPECT_TRUE(ShopOpen());
    EXPECT_FALSE(test::RewardShowing());
    EXPECT_EQ(test::Player().tickets, tickets);

    // Right after a video the next one loads: the button says so until it is ready.
    EXPECT_FALSE(TicketShop::Inst()->_adButton->Interactable());
    EXPECT_TRUE(game.ShowsText("No video yet"));
    game.RunFor(sandbox::SandboxVideo::kDefaultLoadSeconds);
    EXPECT_TRUE(TicketShop::Inst()->_adButton->Interactable());
    EXPECT_TRUE(game.ShowsText("Watch video"));

    // The gift leads to the invite window.
    ASSERT_TRUE(game.Tap("TicketShopFreeGems"));
    game.Step();
    EXPECT_TRUE(InviteUICtrl::_inst()->IsShowing());
}

TEST(TicketShop, APackDearerThanAllGemsAsksToBuyGemsAndSendsNothing)
{
    // Five tickets at a billion gems each cost more than a 32-bit number holds.
    const test::TempFolder folder;
    OfferGame play(folder, test::OpenServer(folder).Server({{"shop", {{"ticket_price", 1'000'000'000}}}}));
    test::GameDriver& game = play.game;
    const int64_t gems = test::Player().gems, tickets = test::Player().tickets;
    TicketShop::Inst()->Show();
    game.Step();
    EXPECT_EQ(TicketShop::Inst()->PackPrice(), 5'000'000'000);
    EXPECT_TRUE(game.ShowsText("5000000000 Gems"));
    ASSERT_TRUE(game.Tap("TicketBuyButton"));
    game.Step();
    EXPECT_TRUE(game.ShowsText("Need More Gems"));
    ASSERT_TRUE(game.Tap("DialogButtonCancel"));
    game.RunFor(1);
    EXPECT_TRUE(TicketShop::Inst()->IsReady());
    EXPECT_FALSE(LoadingUI::IsShowing());
    EXPECT_EQ(test::Player().gems, gems);
    EXPECT_EQ(test::Player().tickets, tickets);
}

} // namespace
} // namespace zb
