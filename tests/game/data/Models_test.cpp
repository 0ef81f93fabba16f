// The reply models as the mapper reads and writes them, and the logic that lives on them.
#include <gtest/gtest.h>

#include <limits>

#include "framework/json/JsonMapper.h"
#include "game/common/TextArgs.h"
#include "game/data/FacebookModels.h"
#include "game/data/LoginResultModel.h"
#include "game/data/LongStaticExtensions.h"
#include "game/data/NewsFeedModel.h"
#include "platform/Clock.h"
#include "platform/KeyValueSettings.h"

namespace zb {
namespace {

// Below a million, and for negatives of any size, the number is written in full. From a million up
// the last three, six or more digits are cut off and a suffix takes their place, so a shortened
// number keeps at least four digits.
TEST(CoinText, ShortensByRangeAndKeepsSeparators)
{
    struct Case {
        int64_t n;
        const char* text;
    };
    // The rows sit on the edges of the ranges. 999,999,999 gives 999,999K because the cut digits
    // are dropped, not rounded. The largest value divided by 10^15 gives 9,223Q. The smallest has
    // no positive counterpart in 64 bits, so a formatter that negated it first would overflow.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {999'999, "999,999"},
        {1'000'000, "1,000K"},
        {999'999'999, "999,999K"},
        {1'000'000'000, "1,000M"},
        {1'000'000'000'000, "1,000B"},
        {1'000'000'000'000'000, "1,000T"},
        {1'000'000'000'000'000'000, "1,000Q"},
        {std::numeric_limits<int64_t>::max(), "9,223Q"},
        {-5'000'000, "-5,000,000"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LongStaticExtensions::ToFormatString(c.n), c.text) << c.n;
}

TEST(LoginReply, ReadsNestedRecordsSkipsUnknownKeysAndKeepsConfigDefaults)
{
    // "color" and "brand_new_key" match no field and must not stop the read. The "json" value is
    // itself JSON inside a string, hence the escaped quotes; the race stats are read out of it
    // later.
    const char* reply = R"({
        "player": {"id": "p1", "sc_bank": 9007199254740993, "gems": 12, "max_unlocked_plane": 4, "color": "red"},
        "runners": [{"runner_id": "r1", "slot": 3, "is_running": true,
                     "stats": {"level": 2, "sc_per_loop": 7, "loop_time": 3.5, "json": "{\"top_speed\":96}"}}],
        "gameConfig": {"reboot_time": 60, "brand_new_key": 1},
        "items": [{"item_id": "2", "category": "nomlet_purchase_record", "quantity": 3}],
        "experiments": [{"experiment": "quest_system_v1", "cohort": "enabled", "valid": 1, "allocation": 0.5}]
    })";
    LoginResultModel result;
    FromJson(Json::Parse(reply), result);
    ASSERT_TRUE(result.player);
    // The number is 2^53 + 1, the first whole number a double cannot hold. Read through a double
    // it would come out as 9007199254740992.
    EXPECT_EQ(result.player->sc_bank, 9007199254740993); // exact in 64 bits
    ASSERT_EQ(result.runners.size(), 1u);
    EXPECT_EQ(result.runners[0]->Level(), 2);
    EXPECT_EQ(result.runners[0]->stats->TopSpeed(), 96);
    ASSERT_TRUE(result.gameConfig);
    EXPECT_EQ(result.gameConfig->reboot_time, 60);
    // The reply has a gameConfig but not this key, so reading the record must leave the fields it
    // does not mention at their defaults.
    EXPECT_EQ(result.gameConfig->store_nomlet_coin_price_up_ratio, 1.15f);
    EXPECT_EQ(result.gameConfig->google_play_app_store_url, "https://example.com/zorbenna/store");
    EXPECT_TRUE(result.stats.empty());
    EXPECT_TRUE(result.quests.empty());
    // The level comes from item_id "2"; the quantity of 3 counts purchases.
    EXPECT_EQ(result.items.at(0).Level(), 2);
    EXPECT_EQ(result.experiments.at(0).cohort, "enabled");
}

TEST(RunnerBody, CarriesStatsWithoutTheirPrivateRaceStats)
{
    RunnerModel runner;
    runner.runner_id = "r1";
    runner.slot = 5;
    runner.stats = std::make_shared<RunnerStatsModel>();
    runner.stats->level = 3;
    runner.stats->SetJson(R"({"top_speed": 100})");
    // The body is parsed back instead of compared as text, so the order of its keys does not
    // matter.
    const JsonValue body = Json::Parse(WriteJson(runner));
    EXPECT_EQ(body.Find("slot")->AsInt64(), 5);
    EXPECT_EQ(body.Find("stats")->Find("level")->AsInt64(), 3);
    // Find gives a null pointer for a key that is absent, which is how the test tells a left-out
    // field from an empty one.
    EXPECT_EQ(body.Find("stats")->Find("json"), nullptr);
    EXPECT_EQ(body.Find("instance"), nullptr);
}

TEST(RaceStats, RoundHalfToEvenAndGiveMinusOneForMissingOrWrongValues)
{
    RunnerStatsModel row;
    // Both halves are needed: rounding half up would give 3 and 4, cutting off would give 2 and 3,
    // and only half to even gives 2 and 4.
    row.SetJson(R"({"top_speed": 2.5, "acceleration": 3.5, "handling": "fast"})");
    EXPECT_EQ(row.TopSpeed(), 2);
    EXPECT_EQ(row.Acceleration(), 4);
    EXPECT_EQ(row.Handling(), -1);
    // 1e300 fits no integer type, and converting it directly would be undefined, so it counts as a
    // wrong value. The new text also replaces the old one whole: acceleration, 4 a moment ago, is
    // now missing.
    row.SetJson(R"({"top_speed": 1e300})");
    EXPECT_EQ(row.TopSpeed(), -1);
    EXPECT_EQ(row.Acceleration(), -1);
    row.SetJson("not json");
    EXPECT_EQ(row.TopSpeed(), -1);
}

TEST(PurchaseRecordLevel, OnlyWholeDecimalNumbersAreLevels)
{
    // "7a" and " 7" are the cases a call such as atoi would accept as 7. Here the whole text has
    // to be digits, or the level is 0.
    const std::pair<const char*, int> cases[] = {{"7", 7}, {"30", 30}, {"", 0}, {"x", 0}, {"7a", 0}, {" 7", 0}};
    for (auto [id, level] : cases) {
        InventoryModel item;
        item.item_id = id;
        EXPECT_EQ(item.Level(), level) << id;
    }
}

TEST(QuestRatio, GoalOfZeroIsCompleteWithoutNaN)
{
    QuestModel quest; // no data manager: the counter reads 0
    // With the counter at 0 this would be 0/0, a NaN that compares false with everything, and the
    // quest could never be claimed.
    quest.goal_quantity = 0;
    EXPECT_EQ(quest.CompletionRatio(), 1.0f);
    EXPECT_TRUE(quest.ReadyToClaim());
    quest.goal_quantity = 4;
    EXPECT_EQ(quest.CompletionRatio(), 0.0f);
    EXPECT_FALSE(quest.ReadyToClaim());
}

TEST(LocalisedTexts, FallBackToThePlainText)
{
    // No localiser runs: the language is English.
    QuestModel quest;
    quest.description = "Merge twice";
    quest.json = R"({"localizations": {"English": "Merge two times", "Spanish": "Fusiona dos veces"}})";
    EXPECT_EQ(quest.GetLocalizedDescription(), "Merge two times");
    QuestModel empty;
    empty.description = "Merge twice";
    // An empty translation counts as none, so the player does not see a blank line.
    empty.json = R"({"localizations": {"English": ""}})";
    EXPECT_EQ(empty.GetLocalizedDescription(), "Merge twice");
    QuestModel broken;
    broken.description = "Merge twice";
    broken.json = "{";
    EXPECT_EQ(broken.GetLocalizedDescription(), "Merge twice");

    NewsFeedModel news;
    news.title = "News";
    news.description = "Plain";
    // The fallback works field by field: the number 5 is no text, so the description stays plain
    // while the title beside it is still translated.
    news.json = R"({"localizations": {"English": {"title": "Big news", "description": 5}}})";
    EXPECT_EQ(news.LocalizedTitle(), "Big news");
    EXPECT_EQ(news.LocalizedDescription(), "Plain");
}

TEST(TextArgs, SubstitutesNumberedPlaceholdersOnly)
{
    EXPECT_EQ(FormatArgs("{0} stole {1} coins", {"Bo", "12"}), "Bo stole 12 coins");
    EXPECT_EQ(FormatArgs("{1}{0}{1}", {"a", "b"}), "bab");
    // With one argument only {0} can be filled. An index past the arguments, a name, an empty pair
    // and an unclosed brace all stay as they were written.
    EXPECT_EQ(FormatArgs("{2} {x} {} {0", {"a"}), "{2} {x} {} {0");
    EXPECT_EQ(FormatArgs("%s %n {0:n0}", {"a"}), "%s %n {0:n0}");
}

TEST(GiftGate, OpensOncePerDay)
{
    VirtualClock clock;
    Clock::Install(&clock);
    KeyValueSettings settings;
    KeyValueSettings::Install(&settings);
    FacebookDataResultModel friendRecord;
    friendRecord.fb_acct = std::make_shared<FacebookAccountModel>();
    friendRecord.fb_acct->fb_id = "f1";
    EXPECT_TRUE(friendRecord.CanSend());
    friendRecord.MarkSent();
    EXPECT_FALSE(friendRecord.CanSend());
    // 23 hours and then one more make exactly 24 after the gift was marked: the gate is still shut
    // before that moment and open at it.
    clock.Advance(23 * 3600);
    EXPECT_FALSE(friendRecord.CanSend());
    clock.Advance(3600);
    EXPECT_TRUE(friendRecord.CanSend());
    // The time of the last gift is kept under the friend's fb_id. A value that cannot be read as a
    // time counts as never sent, so a damaged setting does not block gifts.
    settings.SetString("SEND_FB_GIFT_f1", "garbage");
    EXPECT_TRUE(friendRecord.CanSend());
    // Both objects live on this test's stack, so they are uninstalled before it ends; otherwise
    // later tests would reach them through dangling pointers.
    KeyValueSettings::Install(nullptr);
    Clock::Install(nullptr);
}

TEST(SocialProfile, TakesOnlyTextValues)
{
    FacebookAccountModel account(Json::Parse(R"({"name": "Ana", "id": 12, "email": "a@example.com"})").AsObject());
    EXPECT_EQ(account.name, "Ana");
    EXPECT_EQ(account.fb_id, "");
    EXPECT_EQ(account.email, "a@example.com");
    FacebookAppRequestModel request(Json::Parse(R"({"id": "q", "message": 3, "from": {"name": "Bo"}})").AsObject());
    EXPECT_EQ(request.id, "q");
    // A message of the wrong type is left unset, while a missing text on the account above reads
    // as an empty string.
    EXPECT_FALSE(request.message);
    ASSERT_TRUE(request.from);
    EXPECT_EQ(request.from->name, "Bo");
}

TEST(DefaultNotifications, AreFiveInOrderWithTheirDelays)
{
    const JsonValue table = Json::Parse(GameConfigModel::DefaultLocalNotifConfig());
    ASSERT_EQ(table.AsArray().size(), 5u);
    // The delays are not in rising order, so a table sorted by time would fail here.
    const double delays[] = {10800, 86400, 1800, 604800, 259200};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(table.AsArray()[i].Find("_delayTime")->AsDouble(), delays[i]);
        EXPECT_EQ(table.AsArray()[i].Find("_title")->AsString(), "Zorbenna!");
        EXPECT_EQ(table.AsArray()[i].Find("_msgSpanish")->AsString(), "");
    }
    EXPECT_EQ(table.AsArray()[1].Find("_msg")->AsString(),
              "Master, we made a lot of money for you.  Come check it out!");
    // Once parsed, 10800 and 10800.0 are the same number, so the decimal point has to be looked
    // for in the raw text.
    EXPECT_NE(GameConfigModel::DefaultLocalNotifConfig().find("\"_delayTime\":10800.0"), std::string::npos);
}

} // namespace
} // namespace zb
