// The social network as a player meets it: the free-gems button, the sandbox network's sheets,
// friends who are the local server's rivals, gifts sent and claimed, and a share for a boost.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameSetup.h"
#include "datastore/DeviceID.h"
#include "engine/ui/Button.h"
#include "framework/routines/CoroutineMgr.h"
#include "game/battle/CombatHUD.h"
#include "game/data/PlayerModel.h"
#include "game/data/RemoteDataMgr.h"
#include "game/startup/StartUpLoading.h"
#include "platform/Clipboard.h"
#include "platform/http/HttpClient.h"
#include "sandbox/social/SandboxSocialNetwork.h"
#include "sandbox/social/SocialSheet.h"
#include "screens/rewards/RewardUI.h"
#include "screens/social/FacebookMgr.h"
#include "screens/social/FriendsOrder.h"
#include "screens/social/FriendsUI.h"
#include "screens/social/InviteUICtrl.h"
#include "screens/speedboost/SpeedBoostUI.h"
#include "screens/tickets/TicketShop.h"
#include "support/GameDriver.h"
#include "support/TempFolder.h"
#include "ui_services/dialogs/GenericDialog.h"
#include "ui_services/dialogs/LoadingUI.h"

namespace zb {
namespace {

using Network = sandbox::SandboxSocialNetwork;
using Outcome = Network::Outcome;
using Operation = Network::Operation;

// Waits until the loading screen exists and is no longer active; the null test comes first because
// the screen may not be there yet. Returns void because ASSERT_TRUE can only be used in such a
// function.
void Start(test::GameDriver& game)
{
    game.Step();
    ASSERT_TRUE(game.RunUntilReplied([] { return StartUpLoading::Inst() && !StartUpLoading::Inst()->IsActive(); }));
}

// A reference to the one network object the game itself uses, so what the tests script or read
// here is what the game meets.
Network& Social(test::GameDriver& game)
{
    return game.services().Social();
}

bool SheetShown()
{
    return bool(sandbox::SocialSheet::Shown());
}

// Looked up afresh on each call because the tab is built again after an action. Gives an empty Ref
// while there is no tab.
Ref<FriendsUI> Friends(test::GameDriver& game)
{
    auto tab = game.Find("GiftTab");
    return tab ? tab->GetComponent<FriendsUI>() : Ref<FriendsUI>();
}

/// Waits for the gift tab to be built again after an action.
bool ListRebuilt(test::GameDriver& game)
{
    // Right after an action the old list may still stand there, ready. The two steps let the
    // rebuild begin, so that the wait below ends on the new list.
    game.Step();
    game.Step();
    return game.RunUntilReplied([&] {
        auto friends = Friends(game);
        return friends && friends->IsReady() && !LoadingUI::IsShowing();
    });
}

/// Opens the gift tab from the HUD and logs in through the sandbox's sheet.
void OpenGiftsAndLogIn(test::GameDriver& game)
{
    ASSERT_TRUE(game.Tap("FreeGemsButton"));
    // The prompt to log in has to be there, with no loading overlay above it, before its button is
    // tapped.
    ASSERT_TRUE(game.RunUntil([&] { return game.Find("FriendsLoginButton") && !LoadingUI::IsShowing(); }, 5));
    EXPECT_TRUE(game.Find("GiftTabToggle")) << "every player of the local server is in the gifting experiment";
    ASSERT_TRUE(game.Tap("FriendsLoginButton"));
    ASSERT_TRUE(game.RunUntil(SheetShown, 5));
    EXPECT_TRUE(game.ShowsText("Continue as Sandbox Player"));
    ASSERT_TRUE(game.Tap("SocialSheetConfirm"));
    ASSERT_TRUE(game.RunUntilReplied([&] {
        auto friends = Friends(game);
        return friends && friends->IsReady();
    }));
}

// A file that cannot be opened gives an empty string, so a search for an event in it finds
// nothing.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A missing object, or one without a Button, counts as not interactable.
bool Interactable(test::GameDriver& game, const std::string& name)
{
    auto object = game.Find(name);
    auto button = object ? object->GetComponent<Button>() : Ref<Button>();
    return button && button->Interactable();
}

/// The game server's record of a social id, as another player's friend list shows it.
std::string ServerRecordOf(test::GameDriver& game, const std::string& fbId)
{
    // Uses a client of its own and asks as another user, so the answer shows what the server has
    // stored and not what the game holds. The body is a JSON list of one id, put in unescaped, so
    // the id must hold no quotes or backslashes.
    auto client = MakeCurlHttpClient({});
    HttpRequest request;
    request.method = "POST";
    request.url = game.ServerUrl() + "fbplayers?userId=someone-else";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = "[\"" + fbId + "\"]";
    return client->Send(request).body;
}

TEST(SocialPlay, LogsInListsTheRivalsSendsGiftsAndClaimsThem)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    Start(game);
    OpenGiftsAndLogIn(game);
    Network& social = Social(game);

    // The profile went to the game server with the player's id.
    ASSERT_TRUE(game.RunUntilReplied([&] {
        // The profile is posted in the background, so the server is asked again and again until
        // the player's id turns up in its record.
        return ServerRecordOf(game, Social(game).UserId()).find(RemoteDataMgr::_inst()->_player->id) !=
               std::string::npos;
    }));
    // This list belongs to the tab as it is now. After the rebuilds below it is fetched anew
    // through Friends(game).
    const auto& friends = Friends(game)->Friends();
    ASSERT_EQ(friends.size(), 6u);
    for (size_t i = 1; i < friends.size(); ++i) {
        ASSERT_TRUE(friends[i]->player) << "every rival has a game record";
        EXPECT_FALSE(FriendBefore(*friends[i], *friends[i - 1])) << i;
    }
    EXPECT_TRUE(game.ShowsText("Melon Blitz"));
    EXPECT_TRUE(game.ShowsText("Lv. ") || game.ShowsText("Rank: "));
    // Three gifts from two friends wait: the badges count the friends.
    EXPECT_EQ(social.PendingGifts(), 3u);
    ASSERT_TRUE(game.Find("GiftBadge"));
    EXPECT_TRUE(game.ShowsText("2"));
    EXPECT_TRUE(Interactable(game, "ClaimGiftsButton"));

    // Claim: one runner per giving friend, and every request of theirs is deleted.
    const size_t runnersBefore = RemoteDataMgr::_inst()->_runners.size();
    ASSERT_TRUE(game.Tap("ClaimGiftsButton"));
    // IsReady() is false while a reward dialog is up, so this waits for the claim's dialog to
    // appear.
    ASSERT_TRUE(game.RunUntilReplied([] { return !RewardUI::IsReady(); }));
    EXPECT_EQ(RemoteDataMgr::_inst()->_runners.size(), runnersBefore + 2);
    EXPECT_EQ(social.PendingGifts(), 0u);
    int deletes = 0;
    // rfind with position 0 looks only at the start of the text, so this counts the calls that
    // begin with DELETE. Three are expected, one for each gift, although only two runners were
    // given.
    for (const std::string& call : social.GraphCalls())
        deletes += call.rfind("DELETE /", 0) == 0;
    EXPECT_EQ(deletes, 3);
    EXPECT_TRUE(game.ShowsText("You claimed 2 gifts from your friends!"));
    ASSERT_TRUE(game.Tap("RewardOkButton"));
    // The button is read from the rebuilt tab; the old one would still show the state before the
    // claim.
    ASSERT_TRUE(ListRebuilt(game));
    EXPECT_FALSE(Interactable(game, "ClaimGiftsButton"));

    // Send to everyone (select-all starts on): the gates close before the sheet is answered.
    ASSERT_TRUE(Interactable(game, "SendGiftsButton"));
    ASSERT_TRUE(game.Tap("SendGiftsButton"));
    ASSERT_TRUE(game.RunUntil(SheetShown, 5));
    for (const auto& f : Friends(game)->Friends())
        EXPECT_FALSE(f->CanSend());
    EXPECT_TRUE(game.ShowsText("Send to 6 friends"));
    ASSERT_TRUE(game.Tap("SocialSheetConfirm"));
    // One request carries all six friends, so the count is 1 and the list of receivers holds 6.
    ASSERT_EQ(social.SentRequests().size(), 1u);
    const auto& sent = social.SentRequests().back();
    EXPECT_TRUE(sent.sent);
    EXPECT_EQ(sent.to.size(), 6u);
    // Compared as plain text, so even the blank after the comma counts.
    EXPECT_EQ(sent.data, "{\"type\":\"nomlet\", \"qty\":1}");
    EXPECT_EQ(sent.title, "Zorbenna!");
    ASSERT_TRUE(ListRebuilt(game));
    EXPECT_FALSE(Interactable(game, "SendGiftsButton")) << "all were sent to today";
    EXPECT_TRUE(game.ShowsText("sent today"));
    EXPECT_FALSE(Friends(game)->_selectAll->IsOn()) << "no row is ticked, so neither is select all";

    // A day later the gates open again and a new gift has come.
    game.clock().Advance(25 * 3600.0);
    // The clock has moved 90,000 seconds, an hour more than a full day. Closing and opening the
    // window builds the tab again under the new time.
    ASSERT_TRUE(game.Tap("InviteClose"));
    game.Step();
    ASSERT_TRUE(game.Tap("FreeGemsButton"));
    ASSERT_TRUE(ListRebuilt(game));
    EXPECT_TRUE(Interactable(game, "SendGiftsButton"));
    EXPECT_TRUE(Interactable(game, "ClaimGiftsButton"));
    EXPECT_GE(social.PendingGifts(), 1u);
}

TEST(SocialPlay, InvadingAFriendWithoutTicketsOffersTheTicketShop)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    Start(game);
    OpenGiftsAndLogIn(game);
    // Set in the game's own copy of the player, after the login, so that the tap finds no ticket.
    RemoteDataMgr::_inst()->_player->tickets = 0;
    ASSERT_TRUE(game.Tap("FriendInvadeButton"));
    game.Step();
    EXPECT_TRUE(GenericDialog::IsShowing());
    ASSERT_TRUE(game.Tap("DialogButtonConfirm"));
    game.Step();
    EXPECT_TRUE(TicketShop::Inst()->IsShowing());
    // Passes both when the battle display was never made and when it exists but is not active.
    EXPECT_FALSE(CombatHUD::_inst() && CombatHUD::_inst()->IsActive()) << "no battle without a ticket";
}

TEST(SocialPlay, AFailedRunnerCallKeepsTheGiftsForALaterClaim)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    Start(game);
    OpenGiftsAndLogIn(game);
    // Stopped only now, because the login and the friends list need the server. The waiting gifts
    // are already known, and the claim's call for runners is what fails.
    game.StopServer();
    ASSERT_TRUE(game.Tap("ClaimGiftsButton"));
    ASSERT_TRUE(game.RunUntilReplied([] { return GenericDialog::IsShowing(); }, 120));
    game.Step();
    EXPECT_TRUE(game.ShowsText("Something went wrong"));
    EXPECT_EQ(Social(game).PendingGifts(), 3u);
    // A gift is used up by deleting its request, so no call may begin with DELETE when no runner
    // was given.
    for (const std::string& call : Social(game).GraphCalls())
        EXPECT_NE(call.rfind("DELETE", 0), 0u) << call;
    const std::string events = ReadAll(game.dataDir() / "analytics.jsonl");
    EXPECT_NE(events.find("\"gift:claim\""), std::string::npos);
    // The second number counts giving friends, as the badge does: 2, though three gifts are
    // waiting.
    EXPECT_NE(events.find("\"int0\":0,\"int1\":2"), std::string::npos) << "none claimed, two left";
}

TEST(SocialPlay, AKeptLoginPostsTheProfileOnlyOnceTheGameHasLoggedIn)
{
    const test::TempFolder folder;
    folder.StoryTold();
    {
        // The inner block closes the stream, so the whole file is written before the driver starts
        // and reads it.
        std::ofstream kept(folder.path() / "social_sandbox.json");
        kept << R"({"loggedIn": true, "seeded": true})";
    }
    test::GameDriver game({.dataDir = folder.path()});
    // The network answers the profile at once, long before the game's own login returns.
    game.Step();
    // One step is enough and no sheet is answered: the login comes from the file.
    EXPECT_TRUE(Social(game).IsLoggedIn());
    Start(game);
    const std::string id = RemoteDataMgr::_inst()->_player->id;
    // An empty id would be found in any text, since find("") gives 0, and the wait below would end
    // at once without proving anything.
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(game.RunUntilReplied(
        [&] { return ServerRecordOf(game, Social(game).UserId()).find(id) != std::string::npos; }));
}

TEST(SocialPlay, SharesARunnerForASpeedBoost)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    Start(game);
    // The handle tells when the dialog has closed and which button closed it.
    auto reward = RewardUI::Show(2, "Bun", 1, 0, 0, 0, "RW_TITLE_NOMLET_UNLOCKED", "A new runner!", true);
    game.Step();
    ASSERT_TRUE(game.Find("RewardShareButton"));
    EXPECT_TRUE(game.ShowsText("15-minute speed boost"));

    // Not logged in: the share logs in first, then shows its own sheet; cancelling grants nothing.
    ASSERT_TRUE(game.Tap("RewardShareButton"));
    ASSERT_TRUE(game.RunUntil(SheetShown, 5));
    ASSERT_TRUE(game.Tap("SocialSheetConfirm")); // the login
    ASSERT_TRUE(game.RunUntil(SheetShown, 5));
    // SheetShown is true for the login sheet and the share sheet alike. The caption tells which of
    // them is up.
    EXPECT_TRUE(game.ShowsText("Share to your feed"));
    ASSERT_TRUE(game.Tap("SocialSheetCancel"));
    game.RunFor(1);
    EXPECT_FALSE(reward.IsDone()) << "a cancelled share leaves the dialog open";
    // Taken after the cancelled share, so the later comparison shows what the confirmed share
    // alone added.
    const int64_t boostBefore = RemoteDataMgr::_inst()->_player->speed_boost_end_time;

    ASSERT_TRUE(game.Tap("RewardShareButton"));
    ASSERT_TRUE(game.RunUntil(SheetShown, 5));
    // The share is on record as soon as its sheet is up, before it is confirmed.
    const auto& share = Social(game).Shares().back();
    const std::string invite = game.ServerUrl() + "share?userId=" + DeviceID::Get() + "&gameId=cars";
    // The number after nomlet is the 2 given to RewardUI::Show. gameId stands there twice because
    // the invite link already ends with it.
    EXPECT_EQ(share.contentUrl, invite + "&nomlet=2&gameId=cars");
    EXPECT_TRUE(share.feedMode);
    EXPECT_EQ(share.title, "Zorbenna");
    ASSERT_TRUE(game.Tap("SocialSheetConfirm"));
    ASSERT_TRUE(game.RunUntilReplied([] { return GenericDialog::IsShowing(); }));
    game.Step();
    EXPECT_TRUE(game.ShowsText("Your runners got a speed boost"));
    EXPECT_GT(RemoteDataMgr::_inst()->_player->speed_boost_end_time, boostBefore);
    game.Step();
    EXPECT_NE(SpeedBoostUI::Inst()->_speedBoostRemaingTimeStr, "") << "the offer's ticker follows the new boost";
    ASSERT_TRUE(game.Tap("DialogButton"));
    // The reward dialog ends only after the boost message has been dismissed. Its result is read
    // once the handle is done.
    ASSERT_TRUE(game.RunUntil([&] { return reward.IsDone(); }, 5));
    EXPECT_EQ(reward.Result<RewardUI::PressedButton>(), RewardUI::PressedButton::Close);

    const std::string events = ReadAll(game.dataDir() / "analytics.jsonl");
    EXPECT_NE(events.find("complete"), std::string::npos);
    EXPECT_NE(events.find("cancel"), std::string::npos);
}

TEST(SocialPlay, AShareThatEndsWithoutAResultOrALoginCountsAsCancelled)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    Start(game);
    Network& social = Social(game);
    struct Row {
        Outcome login, share;
    };
    // In the first row the login succeeds and the share ends with no result. In the second the
    // login is cancelled, so the share does not get its turn.
    for (const Row row : {Row{Outcome::Answer, Outcome::NoResult}, Row{Outcome::Cancel, Outcome::Answer}}) {
        // The first row leaves the player logged in. Without logging out, the second would never
        // reach its scripted login.
        social.LogOut();
        // A login to be answered is left unscripted, so its sheet comes up and is confirmed by a
        // tap below.
        if (row.login != Outcome::Answer)
            social.Script(Operation::Login, row.login);
        social.Script(Operation::Share, row.share);
        auto handle = InviteUICtrl::_inst()->ShareToFacebook("speed_boost", 0);
        if (row.login == Outcome::Answer) {
            ASSERT_TRUE(game.RunUntil(SheetShown, 5));
            ASSERT_TRUE(game.Tap("SocialSheetConfirm"));
        }
        ASSERT_TRUE(game.RunUntil([&] { return handle.IsDone(); }, 5)) << "the share must end";
        // Null stands for no result, whether the routine returned null or gave nothing at all.
        EXPECT_EQ(handle.ResultOr<std::shared_ptr<const SocialResult>>(nullptr), nullptr);
        if (row.login != Outcome::Answer) {
            // Only a failed login brings up a message, which has to be dismissed.
            game.Step();
            EXPECT_TRUE(game.ShowsText("We could not log you in"));
            ASSERT_TRUE(game.Tap("DialogButton"));
            game.Step();
        }
    }
    const std::string events = ReadAll(game.dataDir() / "analytics.jsonl");
    // Both rows write to the same file, so one search covers them.
    EXPECT_EQ(events.find("complete"), std::string::npos);
}

TEST(SocialPlay, TheInviteTabHandsTheLinkToEachChannel)
{
    const test::TempFolder folder;
    test::GameDriver game({.dataDir = folder.StoryTold().path()});
    Start(game);
    std::vector<std::string> opened;
    // Keeps each address instead of opening it, and returns true as if it had been opened.
    InviteUICtrl::UseUrlHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto invite = InviteUICtrl::_inst();
    invite->Show(false);
    game.Step();
    EXPECT_TRUE(game.Find("InviteTab"));
    EXPECT_FALSE(game.Find("GiftTab"));
    EXPECT_TRUE(game.ShowsText("gems for each friend"));
    // Five taps but three addresses: the share button goes to the share sheet and the copy button
    // to the clipboard.
    for (const char* name : {"InviteSms", "InviteEmail", "InviteChat", "InviteShare", "InviteCopy"})
        ASSERT_TRUE(game.Tap(name)) << name;
    // The handler is set on the class and holds a reference to the local list, so it is taken away
    // before that list goes out of scope.
    InviteUICtrl::UseUrlHandler(nullptr);
    game.Step();

    const std::string link = game.ServerUrl() + "share?userId=" + DeviceID::Get() + "&gameId=cars";
    // In the SMS and mail addresses a bare & would end the body field, so the one inside the link
    // is written as %26.
    const std::string linkEscaped = game.ServerUrl() + "share?userId=" + DeviceID::Get() + "%26gameId=cars";
    const std::string text = "Come%20and%20race%20snacks%20with%20me%20in%20Zorbenna!%20";
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "sms:?body=" + text + linkEscaped);
    EXPECT_EQ(opened[1], "mailto:?body=" + text + linkEscaped + "&subject=Zorbenna");
    EXPECT_EQ(opened[2], "https://chat.example.com/?text=" + text + link);
    ASSERT_EQ(game.services().ShareSheet().Given().size(), 1u);
    // The share sheet takes plain text and not an address, so the blanks and the & stay unescaped.
    EXPECT_EQ(game.services().ShareSheet().Given()[0].text, "Come and race snacks with me in Zorbenna! " + link);
    EXPECT_EQ(Clipboard::GetText(), link);
    EXPECT_TRUE(game.ShowsText("Your invite link is on the clipboard"));
}

} // namespace
} // namespace zb
