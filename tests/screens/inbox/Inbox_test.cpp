// The inbox against a scripted server that records every call: the order of the list and its
// counters, the read and delete batches, the fetch timing, the news seen on the device, the promo
// code replies the real server never sends, and the coins lost to invasions.
#include <map>
#include <mutex>

#include "game/data/DataMgrFixture.h"
#include "game/hud/HUD.h"
#include "scenes/hud/HomeHud.h"
#include "scenes/inbox/InboxScreen.h"
#include "scenes/rewards/RewardDialogs.h"
#include "screens/inbox/Inbox.h"
#include "screens/rewards/RewardUI.h"

namespace zb::test {
namespace {

constexpr const char* kPlayer = R"({"id": "p1", "sc_bank": 100, "gems": 5, "tickets": 3, "max_unlocked_plane": 4})";

std::string Message(const std::string& id, const std::string& subject, bool read = false, const std::string& json = "")
{
    return R"({"id": ")" + id + R"(", "subject": ")" + subject + R"(", "content": "c", "already_read": )" +
           (read ? "true" : "false") + R"(, "json": ")" + json + R"("})";
}

class InboxTest : public DataMgrTest {
protected:
    struct Call {
        std::string method, path, query;
    };

    /// Boots the play scene's services, HUD, reward dialog and inbox against the scripted server,
    /// whose login hands over `messages` (a JSON array).
    void BootInbox(const std::string& messages)
    {
        Reply("login", 200, std::string(R"({"player": )") + kPlayer + R"(, "messages": )" + messages + "}");
        {
            std::lock_guard lock(_mutex);
            _replies.try_emplace("newsfeed", 200, "[]");
            _replies.try_emplace("messages", 200, "[]");
        }
        buildTable = [] {
            BuildHomeHud();
            BuildRewardDialog();
            BuildInbox();
        };
        _fake = std::make_unique<LoopbackServer>();
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            const std::string path = req.matches[1];
            std::string query =
                req.has_param("messageIDs") ? req.get_param_value("messageIDs") : req.get_param_value("promo");
            if (path == "boost/ufonomlet")
                query = req.get_param_value("reason");
            std::lock_guard lock(_mutex);
            _calls.push_back({req.method, path, query});
            auto reply = _replies.find(path);
            res.status = reply == _replies.end() ? 404 : reply->second.first;
            res.set_content(reply == _replies.end() ? "{}" : reply->second.second, "application/json");
        };
        _fake->server().Get("/zipquell/(.*)", handle);
        _fake->server().Post("/zipquell/(.*)", handle);
        _fake->Start();
        BootAgainst(_fake->Origin() + "/zipquell/");
        ASSERT_TRUE(LogIn());
        Settle();
    }

    void Reply(const std::string& path, int status, std::string body)
    {
        std::lock_guard lock(_mutex);
        _replies[path] = {status, std::move(body)};
    }

    /// The query of each call of `path` so far (messageIDs, the promo code, or the grant's reason).
    std::vector<std::string> Sent(const std::string& path)
    {
        std::lock_guard lock(_mutex);
        std::vector<std::string> out;
        for (const Call& call : _calls)
            if (call.path == path)
                out.push_back(call.query);
        return out;
    }
    size_t Count(const std::string& path) { return Sent(path).size(); }

    /// Lets `seconds` of game time pass, a quarter second a frame.
    void Pass(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.25)
            Step(0.25);
    }

    Ref<Inbox> inbox() const { return Inbox::Inst(); }

    MessageEntry::DataPtr Post(const std::string& category, const std::string& subject, bool read)
    {
        auto data = std::make_shared<MessageEntry::Data>();
        data->_messageData = std::make_shared<MessageModel>();
        data->_messageData->subject = subject;
        data->_messageData->already_read = read;
        data->_catgory = category;
        inbox()->AddLocalMesasge(data);
        return data;
    }

    std::vector<std::string> Subjects() const
    {
        std::vector<std::string> out;
        for (const auto& entry : inbox()->MessageItems())
            out.push_back(entry->_messageData->subject);
        return out;
    }

    bool BadgeShows(const std::string& text) const
    {
        const auto& badge = HUD::Inst()->_inboxCounter;
        return badge._counterObj->ActiveSelf() && badge._counterText->GetText() == text;
    }

private:
    std::mutex _mutex;
    std::map<std::string, std::pair<int, std::string>> _replies;
    std::vector<Call> _calls;
    std::unique_ptr<LoopbackServer> _fake;
};

TEST_F(InboxTest, UnreadComeFirstAndTheLocalCategoriesLeadEachGroup)
{
    BootInbox("[" + Message("s1", "server read", true) + "," + Message("s2", "server unread") + "]");
    EXPECT_EQ(inbox()->NewMessageCount(), 1) << "the login handed the messages over";
    EXPECT_TRUE(BadgeShows("1"));

    Post("other", "other read", true);
    Post("iap", "iap read", true);
    Post("other", "other unread", false);
    Post("dailyreward", "daily read", true);
    Post("iap", "iap unread", false);
    Post("leaderboard", "board read", true);
    Post("leaderboard", "board unread", false);
    Post("dailyreward", "daily unread", false);
    const std::vector<std::string> expected = {"daily unread",  "board unread", "iap unread", "other unread",
                                               "server unread", "daily read",   "board read", "iap read",
                                               "other read",    "server read"};
    EXPECT_EQ(Subjects(), expected);
    EXPECT_EQ(inbox()->NewMessageCount(), 5);
    EXPECT_TRUE(BadgeShows("5"));
    EXPECT_EQ(inbox()->_messageCounterText->GetText(), "5");

    for (const char* category : {"other", "iap", "dailyreward", "leaderboard"})
        inbox()->RemoveLocalMessageByCategory(category);
    inbox()->UpdateInboxMessages({});
    inbox()->Show();
    Settle();
    Step();
    EXPECT_TRUE(Subjects().empty());
    EXPECT_FALSE(inbox()->_messageCounterGO->ActiveSelf());
    EXPECT_FALSE(HUD::Inst()->_inboxCounter._counterObj->ActiveSelf());
}

TEST_F(InboxTest, ReadAndDeletedIdsGoOutInBatchesAndAFailedBatchIsNotSentAgain)
{
    BootInbox("[" + Message("s1", "a") + "," + Message("s2", "b") + "," + Message("s3", "c") + "," +
              Message("s4", "d") + "," + Message("s5", "e") + "]");
    Reply("messages/mark_read", 500, "{}");
    auto local = Post("other", "local", false);
    inbox()->MarkRead(local->_messageData->id, true);
    for (const char* id : {"s1", "s2", "s3"})
        inbox()->MarkRead(id, false);
    Pass(4.5);
    EXPECT_EQ(Count("messages/mark_read"), 0u) << "the batch waits 5 seconds";
    Pass(1);
    ASSERT_TRUE(RunUntil([&] { return Count("messages/mark_read") == 1; }));
    inbox()->MarkRead("s4", false);
    Reply("messages/mark_read", 200, "{}");
    Settle();
    Pass(4.5);
    EXPECT_EQ(Count("messages/mark_read"), 1u);
    Pass(1);
    ASSERT_TRUE(RunUntil([&] { return Count("messages/mark_read") == 2; }));
    EXPECT_EQ(Sent("messages/mark_read"), (std::vector<std::string>{R"(["s1","s2","s3"])", R"(["s4"])"}));

    inbox()->DeleteMessage(local->_messageData->id, true);
    inbox()->DeleteMessage("s5", false);
    EXPECT_EQ(Subjects(), (std::vector<std::string>{"a", "b", "c", "d"}));
    Pass(5.5);
    ASSERT_TRUE(RunUntil([&] { return Count("messages/delete") == 1; }));
    inbox()->UpdateInboxMessages({});
    inbox()->DeleteMessage("s9", false); // no server messages loaded: nothing happens
    Settle();
    Pass(12);
    Settle();
    EXPECT_EQ(Sent("messages/delete"), (std::vector<std::string>{R"(["s5"])"}));
    EXPECT_EQ(Count("messages/mark_read"), 2u) << "local messages are never reported";
}

TEST_F(InboxTest, MessagesAreFetchedAMinuteAfterTheLastHandOverAndWhenTheTabIsStale)
{
    BootInbox("[" + Message("s1", "a") + "]");
    Reply("messages", 200, "[" + Message("s1", "a") + "," + Message("s2", "b") + "]");
    Pass(59);
    Settle();
    EXPECT_EQ(Count("messages"), 0u) << "the login's hand-over counts as a fetch";
    Pass(2);
    ASSERT_TRUE(RunUntil([&] { return inbox()->NewMessageCount() == 2; }));
    EXPECT_EQ(Count("messages"), 1u);

    inbox()->Show(); // within 30 seconds of the fetch: shows what it holds
    Settle();
    Step();
    EXPECT_EQ(Count("messages"), 1u);
    EXPECT_EQ(Subjects(), (std::vector<std::string>{"a", "b"}));
    inbox()->OnClose();
    Pass(31);
    inbox()->Show();
    ASSERT_TRUE(RunUntil([&] { return Count("messages") == 2; }));
    inbox()->OnClose();

    // A failed fetch is followed by the next one at once, one at a time.
    Reply("messages", 500, "{}");
    Pass(61);
    ASSERT_TRUE(RunUntil([&] { return Count("messages") >= 5; }));
    EXPECT_EQ(inbox()->NewMessageCount(), 2) << "a failed fetch keeps the messages";
}

TEST(InboxLoss, OnlyLossesReportedAfterTheLastClaimCount)
{
    struct Case {
        const char* json;
        std::optional<int64_t> loss;
    };
    const double lastClaim = 1000;
    for (const Case& c : {
             Case{R"({"time": 2000, "result": -250})", -250},
             Case{R"({"time": 2000, "result": -2.7})", -2},
             Case{R"({"time": 2000, "result": 250})", std::nullopt},
             Case{R"({"time": 0, "result": -250})", std::nullopt},
             Case{R"({"time": null, "result": -250})", std::nullopt},
             Case{R"({"time": 1000, "result": -250})", std::nullopt},
             Case{R"({"time": 999, "result": -250})", std::nullopt},
             Case{R"({"time": 2000})", std::nullopt},
             Case{R"({"time": 2000, "result": -1e19})", std::nullopt},
             Case{R"({"time": 2000, "result": -9223372036854775808})", INT64_MIN},
         })
        EXPECT_EQ(ReportedLoss(c.json, lastClaim), c.loss) << c.json;
    for (const char* bad : {"[1]", "not json", R"({"time": "soon", "result": -1})", R"({"time": 2000, "result": "x"})"})
        EXPECT_ANY_THROW(ReportedLoss(bad, lastClaim)) << bad;
}

TEST_F(InboxTest, TheLossWhileAwaySumsTheInvasionReportsSinceTheLastClaim)
{
    // Claimed at 1,000 s; reports at 2,000 s (-250), 500 s (-40, before the claim), an unreadable one
    // and a win; and a loss whose subject is not a battle report.
    const std::string late = R"({\"time\": 2000000, \"result\": -250})";
    const std::string early = R"({\"time\": 500000, \"result\": -40})";
    BootInbox("[" + Message("r1", "Invasion Report", false, late) + "," +
              Message("r2", "Invasion Report", false, early) + "," + Message("r3", "Invasion Report", false, "[") +
              "," + Message("r4", "Invasion Report", false, R"({\"time\": 2000000, \"result\": 90})") + "," +
              Message("r5", "Other", false, late) + "]");
    EXPECT_EQ(inbox()->TotalLossFromReportWhileAway(), 0) << "no claim stored: nothing counts";
    settings.SetString("last_claim", "1000");
    EXPECT_EQ(inbox()->TotalLossFromReportWhileAway(), -250);
    EXPECT_TRUE(log.Contains("battle report r3"));
}

TEST_F(InboxTest, SeenNewsStaysSeenAndTheTabFetchesOnlyWhenStale)
{
    settings.SetString(Inbox::SAVE_KEY, R"({"n1": ""})");
    Reply("newsfeed", 200,
          R"([{"news_id": "n1", "title": "Old news", "image_url": "", "description": "seen before", "json": ""},
              {"news_id": "n2", "title": "Fresh news", "image_url": "", "description": "", "json": ""}])");
    BootInbox("[]");
    ASSERT_TRUE(RunUntil([&] { return inbox()->NewAnnouncementCount() == 1; }));
    EXPECT_TRUE(BadgeShows("1"));
    EXPECT_EQ(inbox()->_announcementCounterText->GetText(), "1");

    inbox()->_tabToggle->SetIsOn(true);
    Settle();
    Step();
    Step();
    ASSERT_EQ(inbox()->AnnouncementItems().size(), 2u);
    EXPECT_EQ(inbox()->AnnouncementItems()[0]->_newsData->news_id, "n2") << "unread first";
    EXPECT_EQ(inbox()->NewAnnouncementCount(), 0) << "a shown item is seen";
    EXPECT_FALSE(inbox()->_announcementCounterGO->ActiveSelf());
    EXPECT_EQ(settings.GetString(Inbox::SAVE_KEY), R"({"n1":"","n2":""})");
    auto fresh = inbox()->_announcementScrollView->RowFor(0)->GetComponent<AnnouncementEntry>();
    auto old = inbox()->_announcementScrollView->RowFor(1)->GetComponent<AnnouncementEntry>();
    EXPECT_FALSE(fresh->_descriptionGO->ActiveSelf()) << "no description, no line";
    EXPECT_TRUE(old->_descriptionGO->ActiveSelf());
    EXPECT_FALSE(old->_frameGO->ActiveSelf()) << "no picture, no frame";
    EXPECT_EQ(Count("newsfeed"), 1u) << "fetched at start only";

    inbox()->OnClose();
    Pass(301);
    inbox()->Show();
    ASSERT_TRUE(RunUntil([&] { return Count("newsfeed") == 2; }));
}

TEST_F(InboxTest, PromoRepliesWithoutAnHonouredCodeOrWithRefusedRunnersSaySo)
{
    BootInbox("[]");
    const std::string code = R"({"id": "P1", "gems": 0, "tickets": 0, "coins": 0, "nomlet_level": 5,
        "nomlet_count": 2, "max_claim_count": 10, "start_time": 0, "end_time": 1, "json": "",
        "description": "Two runners")";
    struct Case {
        const char* name;
        std::string typed, reply;
        int grant; ///< status of the runner grant
        const char* dialog;
        bool rewardShown;
    };
    const char* invalid = "That code is not valid. Check it and try again.";
    const Case cases[] = {
        {"empty box", "", "", 200, invalid, false},
        {"a code the server does not honour", "NOPE", R"({"error": "unknown code"})", 200, invalid, false},
        {"a record with a key the game does not know", "ODD", R"({"code": )" + code + R"(, "bonus": 1}})", 200, invalid,
         false},
        {"runners refused", "P1", R"({"code": )" + code + "}}", 403, "Something went wrong. Please try again later.",
         true},
    };
    size_t promoCalls = 0;
    for (const Case& c : cases) {
        Reply("promo", 200, c.reply);
        Reply("boost/ufonomlet", c.grant, "{}");
        inbox()->_promoInput->SetText(c.typed);
        inbox()->ClaimButtonClicked();
        ASSERT_TRUE(ShowsDialog(c.dialog)) << c.name << " shows: " << DialogText() << " promo calls " << Count("promo");
        EXPECT_EQ(!RewardUI::IsReady(), c.rewardShown) << c.name;
        EXPECT_EQ(inbox()->_promoInput->GetText(), c.rewardShown ? "" : c.typed) << c.name;
        promoCalls += c.typed.empty() ? 0 : 1;
        EXPECT_EQ(Count("promo"), promoCalls) << c.name;
        Step(); // the label's localiser takes in its own text
        PressDialogButton();
        if (c.rewardShown)
            RewardUI::Inst()->OnClick();
        Settle();
        Step();
    }
    EXPECT_EQ(Sent("boost/ufonomlet"), (std::vector<std::string>{"promo_P1"}));
}

} // namespace
} // namespace zb::test
