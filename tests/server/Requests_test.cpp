// Requests the server must turn down without a change, and repeated requests that must grant and
// charge once.
#include <fstream>

#include "ServerFixture.h"

namespace zb::server::test {
namespace {

class Requests : public ServerFixture {
protected:
    /// A logged-in player with two level-1 runners (gifts) and the free speed boost used.
    void Prepare(const std::string& user)
    {
        Ok(Get(user, "login", "osName=Linux&osVersion=6"));
        Ok(Post(user, "runners/free", "level=1&reason=social_gift", RunnerBody(user + "-a", 1)));
        Ok(Post(user, "runners/free", "level=1&reason=social_gift", RunnerBody(user + "-b", 1)));
        Ok(Post(user, "boost/speed", "reason=free"));
    }
};

struct Refused {
    const char* name;
    const char* method;
    const char* key;
    std::string query;
    std::string body;
    int status;
    const char* user = "me";
};

TEST_F(Requests, RefusalsAnswerFourHundredsWithAReasonAndChangeNothing)
{
    Prepare("other");
    Prepare("me");
    Ok(Post("me", "runners/start", "runnerId=me-a", RunnerBody("me-a", 1)));
    Ok(Post("me", "runners/free", "level=1&reason=ads", RunnerBody("me-video", 1)));
    Grow("me", 2); // the free drop's rule still gives level 1: 2 less 12, at least 1
    Ok(Post("other", "runners/free", "level=1&reason=free_drop", RunnerBody("other-drop", 1)));
    const std::vector<Refused> cases = {
        {"unknown endpoint", "GET", "nothing/here", "", "", 404},
        {"missing parameter", "POST", "runners/buy", "price=1&level_to_count=1", RunnerBody("n1", 1), 400},
        {"malformed number", "POST", "runners/buy", "price=1&level=x&level_to_count=1", RunnerBody("n1", 1), 400},
        {"malformed body", "POST", "runners/buy", "price=1&level=1&level_to_count=1", "{not json", 400},
        {"missing body", "POST", "runners/free", "level=1&reason=ads", "", 400},
        {"level above 30", "POST", "runners/free", "level=31&reason=ads", RunnerBody("n1", 31), 400},
        {"level 0", "POST", "runners/free", "level=0&reason=ads", RunnerBody("n1", 0), 400},
        {"level not reached", "POST", "runners/buy", "price=1&level=3&level_to_count=3", RunnerBody("n1", 3), 403},
        {"body level differs", "POST", "runners/buy", "price=1&level=1&level_to_count=1", RunnerBody("n1", 2), 400},
        {"negative gems", "GET", "inventory/spend_gems", "gems=-5", "", 400},
        {"too few gems", "GET", "inventory/spend_gems", "gems=31", "", 400},
        {"negative skip", "GET", "inventory/spend_coins_for_skip", "skip=-1", "", 400},
        {"another player's runner", "POST", "runners/merge", "runner1=me-a&runner2=other-b", RunnerBody("n1", 2), 404},
        {"trash another's runner", "POST", "runners/trash", "runnerId=other-a", "", 404},
        {"runner id of another", "POST", "runners/free", "level=1&reason=social_gift", RunnerBody("other-a", 1), 409},
        {"merge a running runner", "POST", "runners/merge", "runner1=me-b&runner2=me-a", RunnerBody("n1", 2), 409},
        {"second video runner too soon", "POST", "runners/free", "level=1&reason=ads", RunnerBody("n2", 1), 403},
        {"free drop above its rule", "POST", "runners/free", "level=2&reason=free_drop", RunnerBody("n3", 2), 403},
        {"second free drop too soon", "POST", "runners/free", "level=1&reason=free_drop", RunnerBody("n4", 1), 403,
         "other"},
        {"merge different ids same", "POST", "runners/merge", "runner1=me-a&runner2=me-a", RunnerBody("n1", 2), 400},
        {"unknown reason", "POST", "boost/speed", "reason=bogus", "", 400},
        {"free speed boost twice", "POST", "boost/speed", "reason=free", "", 409},
        {"quest not complete", "POST", "quests/claim", "questId=battle_unlock", "", 403},
        {"unknown quest", "POST", "quests/claim", "questId=nope", "", 404},
        {"fight without opponent", "POST", "racingcombat", "opponentId=rival_05", R"(["non_failure"])", 409},
        {"fight with odd result", "POST", "racingcombat", "opponentId=taisho", R"(["maybe"])", 400},
        {"message ids not JSON", "POST", "messages/mark_read", "messageIDs=oops", "", 400},
        {"empty name", "POST", "setname", "name=+++", "", 400},
        {"nested too deeply", "POST", "fbplayers", "", "[[[[[[[[[[[[1]]]]]]]]]]]]", 400},
        {"negative points", "POST", "leaderboard/points", "points=-1", "", 400},
        {"unknown enrollment", "POST", "leaderboard/rewards", "enrollmentId=lb1-x", "", 404},
        {"oversized body", "POST", "runners/slot", "", std::string(100 * 1024, ' '), 413},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        Json before = PlayerOf(c.user);
        Reply reply =
            std::string(c.method) == "GET" ? Get(c.user, c.key, c.query) : Post(c.user, c.key, c.query, c.body);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_FALSE(reply.text.empty());
        EXPECT_EQ(reply.text.find('\n'), reply.text.size() - 1) << "one line: " << reply.text;
        EXPECT_EQ(PlayerOf(c.user), before);
    }
    EXPECT_EQ(Get("", "login", "osName=Linux").status, 400);
    EXPECT_EQ(Ok(Get("me", "login"))["runners"].size(), 4u);
    EXPECT_EQ(Ok(Get("other", "login"))["runners"].size(), 3u);
}

TEST_F(Requests, TheNextFreeDropIsDueAnIntervalAfterTheLastAlsoAfterARestart)
{
    Ok(Get("me", "login", "osName=Linux&osVersion=6"));
    Ok(Post("me", "runners/free", "level=1&reason=free_drop", RunnerBody("d1", 1)));
    Restart();
    _clock.Advance(13.9);
    EXPECT_EQ(Post("me", "runners/free", "level=1&reason=free_drop", RunnerBody("d2", 1)).status, 403);
    _clock.Advance(1.1); // 15 s after the last
    Ok(Post("me", "runners/free", "level=1&reason=free_drop", RunnerBody("d2", 1)));
}

TEST_F(Requests, QuestsCountFromTheMergeAfterTheOneThatOpensThem)
{
    // Quests open at level 4; the game counts a merge before it takes the level the merge reached.
    Ok(Get("me", "login", "osName=Linux&osVersion=6"));
    Grow("me", 4);
    auto counter = [&](const std::string& key) {
        const Json login = Ok(Get("me", "login"));
        for (const Json& item : login["items"])
            if (item["category"] == "quest_counters" && item["item_id"] == key)
                return int64_t(item["quantity"]);
        return int64_t(0);
    };
    EXPECT_EQ(counter("runner_lv_4"), 0);
    Grow("me", 2);
    EXPECT_EQ(counter("runner_lv_2"), 1);
}

TEST_F(Requests, SkipsCostByTheServersOwnCount)
{
    Prepare("me");
    auto paid = [&](const std::string& skip) {
        const int64_t before = PlayerOf("me")["sc_bank"];
        return before - int64_t(Ok(Get("me", "inventory/spend_coins_for_skip", "skip=" + skip))["sc_bank"]);
    };
    // Level 1 at 1500 coins x 0.5 x 0.05 = 37.5, then x 1.2 for each skip since the battle began.
    EXPECT_EQ(paid("0"), 37);
    EXPECT_EQ(paid("0"), 45);
    Ok(Get("me", "inventory/spend_tickets_for_battle"));
    EXPECT_EQ(paid("5"), 37);
}

TEST_F(Requests, TicketsRunOutAtZero)
{
    Prepare("me");
    for (int i = 0; i < 20; ++i)
        Ok(Get("me", "inventory/spend_tickets_for_battle"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Get("me", "inventory/spend_tickets_for_battle").status, 400);
    EXPECT_EQ(PlayerOf("me")["tickets"], 0);
}

TEST_F(Requests, TheFirstTwoLevelsStayForSaleWithCoins)
{
    Ok(Get("me", "login", "osName=Linux&osVersion=6"));
    EXPECT_EQ(Post("me", "runners/buy", "price=1&level=2&level_to_count=2", RunnerBody("early", 2, 1)).status, 403);
    Grow("me", 5); // the coin bound is still level 1: 5 less 4
    Ok(Post("me", "runners/buy", "price=1&level=2&level_to_count=2", RunnerBody("two", 2, 1)));
    EXPECT_EQ(Post("me", "runners/buy", "price=1&level=3&level_to_count=3", RunnerBody("three", 3, 2)).status, 403);
}

struct Repeated {
    const char* name;
    const char* method;
    const char* key;
    std::string query;
    std::string body;
};

TEST_F(Requests, RepeatedRequestsGrantAndChargeOnce)
{
    Json receipt = {{"provider", "GOOGLE"},
                    {"deviceId", "me"},
                    {"productId", "gems_tier_2"},
                    {"receiptData", SignedReceipt("rd-1", "gems_tier_2")},
                    {"transactionId", nullptr}};
    Json ufo = Json::array({Json::parse(RunnerBody("u1", 1)), Json::parse(RunnerBody("u2", 1))});
    const std::vector<Repeated> cases = {
        {"buy", "POST", "runners/buy", "price=1&level=1&level_to_count=1", RunnerBody("b1", 1)},
        {"free runner", "POST", "runners/free", "level=1&reason=ads", RunnerBody("f1", 1)},
        {"merge", "POST", "runners/merge", "runner1=USER-a&runner2=USER-b", RunnerBody("m1", 2)},
        {"golden box for gems", "POST", "boost/ufonomlet", "reason=gems&level=1", ufo.dump()},
        {"purchase", "POST", "iap", "", receipt.dump()},
        {"daily reward", "GET", "inventory/daily_rewards", "claim=true", ""},
        {"promo code", "GET", "promo", "promo=NOMNOM", ""},
    };
    for (const Repeated& c : cases) {
        SCOPED_TRACE(c.name);
        std::string user = std::string("u-") + c.key[0] + c.key[3] + std::to_string(c.query.size());
        Prepare(user);
        std::string query = c.query;
        for (auto at = query.find("USER"); at != std::string::npos; at = query.find("USER"))
            query.replace(at, 4, user);
        auto send = [&] {
            return std::string(c.method) == "GET" ? Get(user, c.key, query) : Post(user, c.key, query, c.body);
        };
        Json start = PlayerOf(user);
        Ok(send());
        Json once = PlayerOf(user);
        EXPECT_NE(once, start);
        Reply again = send();
        EXPECT_EQ(again.status, 200) << again.text;
        EXPECT_EQ(PlayerOf(user), once);
        EXPECT_EQ(Ok(Get(user, "login"))["runners"].size(), Ok(Get(user, "login"))["runners"].size());
    }
}

TEST_F(Requests, RepeatsThatSayWhatHappened)
{
    Prepare("me");
    Json receipt = {{"productId", "gems_tier_1"},
                    {"receiptData", SignedReceipt("order-9", "gems_tier_1")},
                    {"transactionId", nullptr}};
    EXPECT_EQ(Ok(Post("me", "iap", "", receipt.dump()))["transactionId"], "order-9");
    Json second = Ok(Post("me", "iap", "", receipt.dump()));
    EXPECT_EQ(second["alreadyRewarded"], true);
    EXPECT_EQ(PlayerOf("me")["gems"], 70);
    EXPECT_EQ(Ok(Get("me", "inventory/daily_rewards"))["rewards"].size(), 1u);
    EXPECT_EQ(Ok(Get("me", "inventory/daily_rewards", "claim=true"))["rewarded"], true);
    Json after = Ok(Get("me", "inventory/daily_rewards", "claim=true"));
    EXPECT_EQ(after["rewarded"], false);
    EXPECT_EQ(after["rewards"].size(), 0u);
    EXPECT_TRUE(Ok(Get("me", "promo", "promo=NOMNOM")).contains("code"));
    EXPECT_FALSE(Ok(Get("me", "promo", "promo=NOMNOM")).contains("code"));
    EXPECT_FALSE(Ok(Get("me", "promo", "promo=WRONG")).contains("code"));
    // A battle report sent again (its reply was lost) answers as the first did and pays once.
    const std::string rival = Ok(Get("me", "racingcombat"))["player"]["id"];
    const Json won = Ok(Post("me", "racingcombat", "opponentId=" + rival, R"(["non_failure"])"));
    const Json bank = PlayerOf("me")["sc_bank"];
    EXPECT_EQ(Ok(Post("me", "racingcombat", "opponentId=" + rival, R"(["non_failure"])")), won);
    EXPECT_EQ(PlayerOf("me")["sc_bank"], bank);
}

TEST_F(Requests, OnlySignedReceiptsThatFitThePurchaseGrantGems)
{
    struct Row {
        const char* name;
        std::string receipt;
        const char* productId;
        const char* transactionId;
        const char* error; ///< "" for a grant
    };
    const Row rows[] = {
        {"forged signature", SignedReceipt("f-1", "gems_tier_1", "not-the-key"), "gems_tier_1", "f-1",
         "receipt signature does not match"},
        {"unsigned", R"({"orderId":"f-2"})", "gems_tier_1", "f-2", "receipt is not signed"},
        {"not JSON", "sandbox-receipt", "gems_tier_1", "f-3", "receipt is not signed"},
        {"another product's receipt", SignedReceipt("f-4", "gems_tier_1"), "gems_tier_6", "f-4",
         "product ID does not match the receipt"},
        {"another transaction's receipt", SignedReceipt("f-5", "gems_tier_1"), "gems_tier_1", "f-6",
         "transaction ID does not match the receipt"},
        {"good", SignedReceipt("f-7", "gems_tier_1"), "gems_tier_1", "f-7", ""},
    };
    Prepare("me");
    const int64_t start = PlayerOf("me")["gems"];
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Json body = {{"productId", r.productId}, {"receiptData", r.receipt}, {"transactionId", r.transactionId}};
        Json reply = Ok(Post("me", "iap", "", body.dump()));
        EXPECT_EQ(reply["valid"], std::string(r.error).empty());
        EXPECT_EQ(reply["error"], r.error);
        EXPECT_EQ(reply["alreadyRewarded"], false);
    }
    EXPECT_EQ(PlayerOf("me")["gems"], start + 40) << "only the good receipt granted";
    Json again = {
        {"productId", "gems_tier_1"}, {"receiptData", SignedReceipt("f-7", "gems_tier_1")}, {"transactionId", "f-7"}};
    Prepare("other");
    EXPECT_EQ(Ok(Post("other", "iap", "", again.dump()))["alreadyRewarded"], true) << "a transaction is granted once";
}

TEST_F(Requests, BeforeLoginTheOpenCallsUseNoFirstLoginState)
{
    EXPECT_EQ(Ok(Get("stranger", "messages")), Json::array());
    EXPECT_EQ(Ok(Get("stranger", "newsfeed")).size(), 2u);
    EXPECT_EQ(Ok(Get("stranger", "iap")).size(), 6u);
    EXPECT_EQ(Ok(Get("stranger", "referalreward"))["rewardCount"], 0);
    Ok(Get("inviter", "login"));
    EXPECT_EQ(_client->Get("/zipquell/share?userId=inviter&gameId=cars&nomlet=7&gameId=cars")->status, 200);
    Json first = Ok(Get("friend", "login"));
    EXPECT_EQ(first["firstTimeReferalInstall"], true);
    EXPECT_EQ(Ok(Get("friend", "login"))["firstTimeReferalInstall"], false);
    Json reward = Ok(Get("inviter", "referalreward"));
    EXPECT_EQ(reward["rewardCount"], 1);
    EXPECT_EQ(reward["player"]["gems"], 80);
    EXPECT_EQ(Ok(Get("inviter", "referalreward"))["rewardCount"], 0);
}

TEST(ServerDatabase, AFileThatIsNoDatabaseIsRefusedAndLeftAlone)
{
    auto path = std::filesystem::temp_directory_path() / ("zb-not-a-db-" + std::to_string(getpid()));
    const std::string text = "these are somebody's notes, not a database\n";
    std::ofstream(path) << text;
    Options options;
    options.dbPath = path.string();
    try {
        GameServer::Start(options);
        ADD_FAILURE() << "the server started on a file that is not a database";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot open the game database"), std::string::npos);
    }
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    EXPECT_FALSE(std::filesystem::exists(path.string() + "-wal"));
    std::filesystem::remove(path);
}

} // namespace
} // namespace zb::server::test
