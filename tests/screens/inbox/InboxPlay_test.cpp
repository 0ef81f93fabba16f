// The inbox played with taps through the real game against the local server: revenge for a battle
// report, the news and their seen marks across a restart, and promo codes good and spent.
#include <gtest/gtest.h>

#include "engine/ui/TextInput.h"
#include "framework/update/UpdateMgr.h"
#include "game/battle/CombatHUD.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/home/MainUICtrl.h"
#include "game/hud/HUD.h"
#include "platform/KeyValueSettings.h"
#include "screens/battle/BattleEndUI.h"
#include "screens/inbox/Inbox.h"
#include "screens/rewards/RewardUI.h"
#include "support/GameDriver.h"
#include "support/Gifts.h"
#include "support/ServerAssets.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

/// The window is open and nothing is loading over it.
bool InboxShown()
{
    return Inbox::Inst() && Inbox::Inst()->IsOpen() && !LoadingUI::IsShowing();
}

int RunnersOfLevel(int level)
{
    int count = 0;
    for (const auto& runner : RemoteDataMgr::_inst()->_runners)
        count += runner->Level() == level ? 1 : 0;
    return count;
}

bool CombatShown()
{
    auto hud = CombatHUD::_inst();
    return hud && hud->IsActive() && !LoadingUI::IsShowing();
}

/// The battle on show, from its line-up to the result and back home.
void FinishTheBattle(test::GameDriver& game)
{
    ASSERT_TRUE(game.Tap("StartButton"));
    ASSERT_TRUE(game.RunUntilReplied([] { return BattleEndUI::_inst() && BattleEndUI::_inst()->IsShowing(); }));
    game.RunFor(1.5);
    const bool won = RemoteDataMgr::_inst()->_fightResponse && RemoteDataMgr::_inst()->_fightResponse->win;
    ASSERT_TRUE(game.Tap(won ? "WinHome" : "LoseHome"));
    ASSERT_TRUE(game.RunUntilReplied([] { return HUD::Inst()->IsShowing() && !CombatHUD::_inst()->IsActive(); }));
    game.RunFor(2);
}

/// The first battle, from the HUD's button to the result and back home.
void PlayTheFirstBattle(test::GameDriver& game)
{
    HUD::Inst()->OnBattleButtonClicked();
    ASSERT_TRUE(game.RunUntilReplied(CombatShown));
    FinishTheBattle(game);
    RemoteDataMgr::_inst()->_didBattleOnce = true; // what the next login reports
    HUD::Inst()->UpdateFeatureStates();
}

/// A battle report as the server words it: a rival took coins from the table.
std::shared_ptr<MessageModel> Report(const std::string& id, const std::string& rival, const std::string& name)
{
    auto report = std::make_shared<MessageModel>();
    report->id = id;
    report->from_id = rival;
    report->from_name = name;
    report->subject = "Invasion Report";
    report->content = "An invader stole 120 coins!";
    report->json = R"({"time":1700000000000,"result":-120})";
    return report;
}

TEST(InboxPlay, RevengeForABattleReportStartsABattleAgainstItsSender)
{
    const test::TempFolder folder;
    // The daily reward's message would head the list.
    const test::ServerAssets assets = test::ServerAssets(folder.path()).NoDailyRewards();
    test::GameDriver game({.pictures = true, .dataDir = folder.StoryTold().path(), .serverAssets = assets.path()});
    ASSERT_TRUE(game.RunUntil(test::GameDriver::Ready, 120));
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    ASSERT_TRUE(test::GiveRunners(game, 1, 3));
    PlayTheFirstBattle(game); // a player whom rivals invade has battled before
    auto read = Report("9002", "rival_02", "Dough Spark");
    read->already_read = true;
    Inbox::Inst()->UpdateInboxMessages({Report("9001", "rival_01", "Bun Zoom"), read});
    game.RunFor(1);
    EXPECT_TRUE(game.ShowsText("1")) << "the HUD's badge counts the unread report";

    ASSERT_TRUE(game.Tap("InboxButton"));
    ASSERT_TRUE(game.RunUntilReplied(InboxShown));
    game.RunFor(1);
    EXPECT_TRUE(game.ShowsText("Bun Zoom raced onto your table and stole 120 coins!"));
    EXPECT_TRUE(game.ShowsText("Revenge"));
    game.Picture("inbox-messages.png");

    const int64_t tickets = RemoteDataMgr::_inst()->_player->tickets;
    ASSERT_GT(tickets, 0);
    ASSERT_TRUE(game.Tap("MessageAction")); // the unread report's row comes first
    ASSERT_TRUE(game.RunUntilReplied(CombatShown));
    EXPECT_FALSE(Inbox::Inst()->IsOpen());
    ASSERT_TRUE(RemoteDataMgr::_inst()->_opponent);
    EXPECT_EQ(RemoteDataMgr::_inst()->_opponent->id, "rival_01");
    EXPECT_EQ(RemoteDataMgr::_inst()->_player->tickets, tickets - 1);
    ASSERT_EQ(Inbox::Inst()->MessageItems().size(), 1u) << "the avenged report is deleted";
    EXPECT_EQ(Inbox::Inst()->MessageItems()[0]->_messageData->id, "9002");
    FinishTheBattle(game);
}

TEST(InboxPlay, NewsReadOnceStayReadInTheNextScene)
{
    const test::TempFolder folder;
    // The daily reward's message would head the list.
    const test::ServerAssets assets = test::ServerAssets(folder.path()).NoDailyRewards();
    test::GameDriver game({.pictures = true, .dataDir = folder.StoryTold().path(), .serverAssets = assets.path()});
    ASSERT_TRUE(game.RunUntil(test::GameDriver::Ready, 120));
    ASSERT_TRUE(game.RunUntilReplied([] { return Inbox::Inst()->NewAnnouncementCount() == 2; }));
    ASSERT_TRUE(game.Tap("InboxButton"));
    ASSERT_TRUE(game.RunUntilReplied(InboxShown));
    game.RunFor(0.5);
    EXPECT_TRUE(game.ShowsText("No messages yet. Reports of your races land here."));
    game.Picture("inbox-empty.png");
    ASSERT_TRUE(game.Tap("InboxTabNews"));
    ASSERT_TRUE(game.RunUntilReplied(InboxShown));
    game.RunFor(2); // the pictures come from the server and fade in
    ASSERT_TRUE(game.RunUntilReplied([] { return Inbox::Inst()->NewAnnouncementCount() == 0; }));
    EXPECT_TRUE(game.ShowsText("Welcome to Zorbenna!"));
    EXPECT_TRUE(game.ShowsText("The weekly race is on"));
    game.RunFor(1);
    game.Picture("inbox-news.png");
    // The marks are on disk at once, before any quit: a game killed now keeps them.
    const std::string marks = KeyValueSettings(folder.path() / "settings.json").GetString(Inbox::SAVE_KEY);
    EXPECT_NE(marks.find("welcome_1"), std::string::npos) << marks;
    ASSERT_TRUE(game.Tap("InboxClose"));
    game.RunFor(0.5);
    EXPECT_FALSE(Inbox::Inst()->IsOpen());

    // What a return after a long pause does: the scene and its inbox are made anew.
    UpdateMgr::StopAllCoroutines();
    game.engine().GetScene().Load(0);
    ASSERT_TRUE(game.RunUntilReplied(test::GameDriver::Ready));
    game.RunFor(3);
    EXPECT_EQ(Inbox::Inst()->NewAnnouncementCount(), 0);
    EXPECT_FALSE(game.Find("InboxBadge"));
    ASSERT_TRUE(game.Tap("InboxButton"));
    ASSERT_TRUE(game.RunUntilReplied(InboxShown));
    ASSERT_TRUE(game.Tap("InboxTabNews"));
    ASSERT_TRUE(game.RunUntilReplied([] { return Inbox::Inst()->AnnouncementItems().size() == 2; }))
        << "the news came, already seen";
}

TEST(InboxPlay, AGoodCodeGivesItsRewardAndASpentOneIsRefused)
{
    const test::TempFolder folder;
    // The daily reward's message would head the list.
    const test::ServerAssets assets = test::ServerAssets(folder.path()).NoDailyRewards();
    test::GameDriver game({.pictures = true, .dataDir = folder.StoryTold().path(), .serverAssets = assets.path()});
    ASSERT_TRUE(game.RunUntil(test::GameDriver::Ready, 120));
    MainUICtrl::_inst()->_pauseFreeDrop = true;
    const int64_t gems = RemoteDataMgr::_inst()->_player->gems;
    ASSERT_TRUE(game.Tap("InboxButton"));
    ASSERT_TRUE(game.RunUntilReplied(InboxShown));
    ASSERT_TRUE(game.Tap("InboxTabNews"));
    ASSERT_TRUE(game.RunUntilReplied(InboxShown));

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(game.Tap("PromoInput"));
        auto input = Inbox::Inst()->_promoInput;
        ASSERT_TRUE(input->IsFocused());
        input->OnTextInput("NOMNOM"); // what the keyboard types into the focused box
        game.Step();
        if (round == 1)
            game.Picture("inbox-promo-typed.png");
        ASSERT_TRUE(game.Tap("PromoClaim"));
        if (round == 0) {
            ASSERT_TRUE(game.RunUntilReplied([] { return !RewardUI::IsReady() && !LoadingUI::IsShowing(); }));
            game.RunFor(1);
            EXPECT_TRUE(game.ShowsText("A welcome gift from the diner"));
            game.Picture("inbox-promo-reward.png");
            EXPECT_EQ(input->GetText(), "");
            ASSERT_TRUE(game.Tap("RewardOkButton"));
            ASSERT_TRUE(game.RunUntilReplied([] { return RunnersOfLevel(3) == 2; }));
            EXPECT_EQ(RemoteDataMgr::_inst()->_player->gems, gems + 20);
        } else {
            ASSERT_TRUE(game.RunUntilReplied([&] { return game.ShowsText("That code is not valid"); }));
            EXPECT_EQ(input->GetText(), "NOMNOM") << "a refused code stays in the box";
            game.Picture("inbox-promo-refused.png");
            EXPECT_EQ(RunnersOfLevel(3), 2);
        }
    }
}

} // namespace
} // namespace zb
