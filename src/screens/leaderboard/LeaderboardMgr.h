#pragma once
/// LeaderboardMgr: the timed leaderboard events. It keeps the current event's data, reports a point
/// for each battle won (points that arrive while a report is on its way go out together in the next),
/// drives the home HUD's widget (rank, countdown, pending rewards), opens the ranking screen with
/// its second tab, lifetime revenue, and claims pending rewards one after another, each shown in the
/// reward dialog. The event data is fetched at start, every 30 s while no event runs (an event past
/// its end counts as over), and when the screen opens more than 30 s after the last fetch.
/// Replies are decoded strictly: a key a model lacks fails the request. Scene singleton, main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "framework/reflection/Record.h"
#include "framework/routines/CoroutineHandle.h"
#include "framework/routines/CoroutineMgr.h"
#include "framework/routines/Routine.h"
#include "game/data/LeaderboardEnrollment.h"
#include "game/data/PlayerModel.h"
#include "screens/inbox/MessageEntry.h"

namespace zb {

class LeaderboardEntry;
class LeaderboardRevenueEntry;

class LeaderboardMgr : public Component {
public:
    using LeaderboardEnrollment = zb::LeaderboardEnrollment;

    /// A reward band: ranks start_rank to end_rank, both inclusive.
    struct LeaderboardReward {
        static constexpr const char* kTypeName = "LeaderboardMgr+LeaderboardReward";
        static constexpr bool kStrict = true;
        int32_t id = 0; ///< the reason of the balance changes
        std::string lb_reward_id;
        int32_t start_rank = 0, end_rank = 0;
        int32_t gems = 0, tickets = 0;
        int64_t coins = 0;

        template <class V>
        static void Describe(V& v)
        {
            v("id", &LeaderboardReward::id);
            v("lb_reward_id", &LeaderboardReward::lb_reward_id);
            v("start_rank", &LeaderboardReward::start_rank);
            v("end_rank", &LeaderboardReward::end_rank);
            v("gems", &LeaderboardReward::gems);
            v("tickets", &LeaderboardReward::tickets);
            v("coins", &LeaderboardReward::coins);
        }
    };

    /// The reply of GET "leaderboard".
    struct LeaderboardData {
        static constexpr const char* kTypeName = "LeaderboardMgr+LeaderboardData";
        static constexpr bool kStrict = true;
        bool isRunning = false;
        std::shared_ptr<LeaderboardEnrollment> enrollment; ///< the player's own
        std::vector<std::shared_ptr<LeaderboardReward>> rewards;
        std::vector<std::shared_ptr<LeaderboardEnrollment>> highRankers; ///< in server order
        std::vector<std::shared_ptr<LeaderboardEnrollment>> pendingRewards;

        template <class V>
        static void Describe(V& v)
        {
            v("isRunning", &LeaderboardData::isRunning);
            v("enrollment", &LeaderboardData::enrollment);
            v("rewards", &LeaderboardData::rewards);
            v("highRankers", &LeaderboardData::highRankers);
            v("pendingRewards", &LeaderboardData::pendingRewards);
        }
    };

    /// The reply of GET "leaderboard/revenue".
    struct RevenueLeaderboardData {
        static constexpr const char* kTypeName = "LeaderboardMgr+RevenueLeaderboardData";
        static constexpr bool kStrict = true;
        int64_t rank = 0;
        std::shared_ptr<PlayerModel> player;
        std::vector<std::shared_ptr<PlayerModel>> highPlayers;

        /// Numbers the rows from 1 in server order, 0 for a player without revenue; the player takes
        /// `rank` when it has revenue.
        void SelfFillingRanks();

        template <class V>
        static void Describe(V& v)
        {
            v("rank", &RevenueLeaderboardData::rank);
            v("player", &RevenueLeaderboardData::player);
            v("highPlayers", &RevenueLeaderboardData::highPlayers);
        }
    };

    /// The reply of POST "leaderboard/rewards".
    struct RewardReply {
        static constexpr const char* kTypeName = "LeaderboardMgr+RewardReply";
        static constexpr bool kStrict = true;
        std::shared_ptr<LeaderboardReward> reward;
        std::shared_ptr<PlayerModel> player; ///< after the grant
        int32_t rank = 0;
        int32_t points = 0;

        template <class V>
        static void Describe(V& v)
        {
            v("reward", &RewardReply::reward);
            v("player", &RewardReply::player);
            v("rank", &RewardReply::rank);
            v("points", &RewardReply::points);
        }
    };

    Ref<RecyclingList> _scrollView, _revenueScrollView;
    Ref<SceneObject> _mainGO;
    Ref<Text> _countdownText;
    Ref<Text> _widgetCoundownText, _widgetRankText;
    Ref<Text> _widgetCounterText;
    Ref<SceneObject> _widgetCounterGO;
    Ref<LeaderboardEntry> _playerInfo;
    Ref<LeaderboardRevenueEntry> _playerRevenueInfo;

    std::shared_ptr<LeaderboardData> _data;
    std::shared_ptr<RevenueLeaderboardData> _revenueData;

    static Ref<LeaderboardMgr> Inst() { return s_inst; }

    /// Adds points and returns the running reporter, started when none runs.
    CoroutineHandle ReportPoints(int points);
    /// The HUD's button: the screen while an event runs, else only a fetch when due.
    void OnShow();
    CoroutineHandle ShowLeaderboard();
    void OnWinsButtonClicked() { ShowLeaderboard(); }
    void OnRevenueButtonClicked() { ShowRevenueLeaderboard(); }
    CoroutineHandle ShowRevenueLeaderboard();
    void CloseLeaderboard();
    CoroutineHandle GetLeaderboardData();
    CoroutineHandle GetRevenueLeaderboardData();
    void GetDataIfWaitedEnough();
    /// Queues the claim of an enrollment's reward; the handle is the running claim queue.
    CoroutineHandle ClaimReward(std::string enrollmentId);
    /// The band covering `rank`, or null.
    std::shared_ptr<LeaderboardReward> GetReward(int64_t rank) const;
    /// The time left in the event: "1D 02:03:04", "00:00:59"; "00:00:00" once it has ended.
    std::string GetCountDownString();
    static std::string GetLeading0Number(int64_t number);
    /// An event runs for the player: the reply says so and carries the player's enrollment.
    bool IsEventRunning() const;
    /// The running event's end has passed.
    bool IsEventOver() const;
    /// Points waiting to be reported.
    int PendingPoints() const { return _pendingPoints; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine DoGetLeaderboardData();
    Routine DoGetRevenueLeaderboardData();
    Routine DoReportPoints();
    Routine DoClaimReward();
    Routine DoShowLeaderboard();
    Routine DoShowRevenueLeaderboard();
    /// Withdraws the inbox's reward messages and posts one for each pending reward; sets the badge.
    void RefreshLocalMessages();
    MessageEntry::DataPtr RewardMessage(const LeaderboardEnrollment& enrollment);
    void TakeReportedEnrollment(const LeaderboardEnrollment& enrollment);
    double SecondsSinceFetch() const;

    static inline Ref<LeaderboardMgr> s_inst;
    OneRunAtATime _getLeaderboardCoroutine, _getRevenueLeaderboardCoroutine, _showRearderboardCoroutine,
        _reportPointCoroutine, _claimCoroutine;
    int _pendingPoints = 0;
    double _lastTimeDataAquired = std::numeric_limits<double>::lowest();
    std::vector<std::string> _claimIDs;
    int64_t _lastRemainingTime = 0;
    std::string _lastRemainingTimeStr;
    bool _hasRemainingTime = false;
    int64_t _lastRank = 0;
    std::string _lastRankStr = "0";
    const char* _widgetKey = nullptr; ///< the text key that the widget shows between events
    int _widgetLanguage = -1;
};

} // namespace zb
