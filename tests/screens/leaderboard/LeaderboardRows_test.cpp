// The leaderboard's countdown, rows and reply models, without a server.
#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/json/JsonMapper.h"
#include "screens/leaderboard/LeaderboardEntry.h"
#include "screens/leaderboard/LeaderboardMgr.h"
#include "support/HeadlessEngine.h"

namespace zb {
namespace {

using Mgr = LeaderboardMgr;

class Leaderboard : public ::testing::Test {
protected:
    Leaderboard()
        : _engine([this] {
              // No frame runs, so the manager never starts fetching.
              auto root = SceneObject::Create("Board");
              _manager = root->AddComponent<LeaderboardMgr>();
              auto row = CreateUiObject("Row", *root);
              _row = row->Owner().AddComponent<LeaderboardEntry>();
              auto label = [&](const char* name) {
                  return CreateUiObject(name, row->Owner())->Owner().AddComponent<Text>();
              };
              auto object = [&](const char* name) { return CreateUiObject(name, row->Owner())->OwnerRef(); };
              _row->_rankText = label("Rank");
              _row->_playerNameText = label("Name");
              _row->_firstPlaceImg = object("First");
              _row->_secondPlaceImg = object("Second");
              _row->_thirdPlaceImg = object("Third");
              _row->_gemGO = object("Gem");
              _row->_ticketGO = object("Ticket");
              _row->_coinGO = object("Coin");
              _row->_gemText = label("GemText");
              _row->_ticketText = label("TicketText");
              _row->_coinText = label("CoinText");
          })
    {}

    /// An event of the manager's data ending `millisLeft` from now.
    void EventEndingIn(int64_t millisLeft, bool withEnrollment = true)
    {
        auto data = std::make_shared<Mgr::LeaderboardData>();
        data->isRunning = true;
        if (withEnrollment) {
            data->enrollment = std::make_shared<LeaderboardEnrollment>();
            data->enrollment->end_date = Clock::Current().UnixMillis() + millisLeft;
        }
        auto band = std::make_shared<Mgr::LeaderboardReward>();
        band->start_rank = 1;
        band->end_rank = 3;
        band->gems = 100;
        band->tickets = 20;
        data->rewards.push_back(band);
        _manager->_data = data;
    }

    /// Which of first, second and third medal and the rank text show.
    std::vector<bool> RankShown() const
    {
        return {_row->_firstPlaceImg->ActiveSelf(), _row->_secondPlaceImg->ActiveSelf(),
                _row->_thirdPlaceImg->ActiveSelf(), _row->_rankText->Owner().ActiveSelf()};
    }

    Ref<LeaderboardMgr> _manager;
    Ref<LeaderboardEntry> _row;
    test::HeadlessEngine _engine;
};

TEST_F(Leaderboard, TheCountdownReadsDaysAndPaddedTimeAndStopsAtZero)
{
    struct Case {
        int64_t millisLeft;
        const char* expected;
    };
    for (const Case& c : {Case{((24 + 2) * 3600 + 3 * 60 + 4) * 1000LL, "1D 02:03:04"}, Case{59'999, "00:00:59"},
                          Case{10 * 86400 * 1000LL, "10D 00:00:00"}, Case{0, "00:00:00"}, Case{-90'000, "00:00:00"}}) {
        EventEndingIn(c.millisLeft);
        EXPECT_EQ(_manager->GetCountDownString(), c.expected) << c.millisLeft;
    }
    EventEndingIn(0);
    _manager->_data->enrollment->end_date = std::numeric_limits<int64_t>::min(); // a garbled reply
    EXPECT_EQ(_manager->GetCountDownString(), "00:00:00");
    EXPECT_EQ(Mgr::GetLeading0Number(9), "09");
    EXPECT_EQ(Mgr::GetLeading0Number(10), "10");
}

TEST_F(Leaderboard, AnEventWithoutTheEnrollmentIsNotRunningAndOnePastItsEndIsOver)
{
    EventEndingIn(60'000, false);
    EXPECT_FALSE(_manager->IsEventRunning());
    EXPECT_EQ(_manager->GetCountDownString(), "");
    EventEndingIn(60'000);
    EXPECT_TRUE(_manager->IsEventRunning());
    EXPECT_FALSE(_manager->IsEventOver());
    EventEndingIn(-1);
    EXPECT_TRUE(_manager->IsEventOver());
}

TEST_F(Leaderboard, RowsShowMedalsForTheFirstThreeAndRewardsOnlyWithPoints)
{
    EventEndingIn(60'000);
    struct Case {
        int64_t points, rank;
        std::vector<bool> shown; ///< first, second, third, rank text
        const char* rankText;
        bool rewards;
    };
    for (const Case& c :
         {Case{4, 1, {true, false, false, false}, "1", true}, Case{4, 3, {false, false, true, false}, "3", true},
          Case{4, 12, {false, false, false, true}, "12", false},
          Case{4, 1500, {false, false, false, true}, "1,500", false},
          Case{0, 2, {false, false, false, true}, "-", false}, Case{4, 0, {false, false, false, true}, "-", false}}) {
        auto e = std::make_shared<LeaderboardEnrollment>();
        e->points = c.points;
        e->rank = c.rank;
        e->playerName = "Rival";
        _row->ScrollCellContent(e);
        SCOPED_TRACE(testing::Message() << c.points << " points, rank " << c.rank);
        EXPECT_EQ(RankShown(), c.shown);
        if (c.shown[3])
            EXPECT_EQ(_row->_rankText->GetText(), c.rankText);
        EXPECT_EQ(_row->_gemGO->ActiveSelf(), c.rewards);
        EXPECT_EQ(_row->_ticketGO->ActiveSelf(), c.rewards);
        EXPECT_FALSE(_row->_coinGO->ActiveSelf()) << "a band without coins hides them";
    }
    EXPECT_EQ(_row->_gemText->GetText(), "100");
}

TEST(LeaderboardNames, CutAfterTwentyCharacters)
{
    EXPECT_EQ(LeaderboardName("abcdefghijklmnopqrst"), "abcdefghijklmnopqrst");
    EXPECT_EQ(LeaderboardName("abcdefghijklmnopqrstu"), "abcdefghijklmnopqrst...");
    EXPECT_EQ(LeaderboardName("ééééééééééééééééééééé"), "éééééééééééééééééééé...") << "characters, not bytes";
    EXPECT_EQ(LeaderboardName(""), "");
}

TEST(LeaderboardReplies, RevenueRanksFollowServerOrderAndSkipPlayersWithoutRevenue)
{
    Mgr::RevenueLeaderboardData data;
    for (int64_t revenue : {900, 0, 300}) {
        data.highPlayers.push_back(std::make_shared<PlayerModel>());
        data.highPlayers.back()->lifetime_revenue = revenue;
    }
    data.player = std::make_shared<PlayerModel>();
    data.rank = 42;
    data.SelfFillingRanks();
    EXPECT_EQ(data.highPlayers[0]->lifetime_revenue_rank, 1);
    EXPECT_EQ(data.highPlayers[1]->lifetime_revenue_rank, 0);
    EXPECT_EQ(data.highPlayers[2]->lifetime_revenue_rank, 3);
    EXPECT_EQ(data.player->lifetime_revenue_rank, 0);
    data.player->lifetime_revenue = 5;
    data.SelfFillingRanks();
    EXPECT_EQ(data.player->lifetime_revenue_rank, 42);
}

TEST(LeaderboardReplies, AKeyTheModelLacksFailsTheDecoding)
{
    const std::string enrollment =
        R"({"id":"e","player_id":"p","lb_event_id":"7","lb_bucket_id":7,"rewarded":false,)"
        R"("points":3,"start_date":0,"end_date":9,"rank":2,"reward_id":"","playerName":"Pia"})";
    const std::string band =
        R"({"id":1,"lb_reward_id":"top","start_rank":1,"end_rank":3,"gems":5,"tickets":1,"coins":0})";
    const auto data =
        ReadJson<Mgr::LeaderboardData>(R"({"isRunning":true,"enrollment":)" + enrollment + R"(,"rewards":[)" + band +
                                       R"(],"highRankers":[)" + enrollment + R"(],"pendingRewards":[]})");
    ASSERT_TRUE(data.enrollment);
    EXPECT_EQ(data.enrollment->playerName, "Pia");
    EXPECT_EQ(data.rewards.at(0)->gems, 5);
    const std::string extra = R"({"id":"e","bonus":1})";
    EXPECT_THROW(ReadJson<LeaderboardEnrollment>(extra), JsonError);
    EXPECT_THROW(ReadJson<Mgr::LeaderboardData>(R"({"isRunning":true,"season":2})"), JsonError);
    EXPECT_THROW(ReadJson<Mgr::LeaderboardReward>(R"({"id":1,"diamonds":4})"), JsonError);
    EXPECT_THROW(ReadJson<Mgr::RewardReply>(R"({"rank":1,"extra":null})"), JsonError);
    EXPECT_THROW(ReadJson<Mgr::RevenueLeaderboardData>(R"({"rank":1,"top":[]})"), JsonError);
}

} // namespace
} // namespace zb
