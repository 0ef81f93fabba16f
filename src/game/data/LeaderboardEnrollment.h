#pragma once
/// LeaderboardEnrollment: a player's entry in a leaderboard event; the friends' records carry it.
#include <cstdint>
#include <string>

#include "framework/reflection/Record.h"

namespace zb {

struct LeaderboardEnrollment {
    static constexpr const char* kTypeName = "LeaderboardMgr+LeaderboardEnrollment";
    static constexpr bool kStrict = true; ///< the leaderboard replies are decoded strictly
    std::string id;                       ///< the claim key
    std::string player_id;
    std::string lb_event_id;
    int32_t lb_bucket_id = 0;
    bool rewarded = false;
    int64_t points = 0;
    int64_t start_date = 0; ///< ms since 1970-01-01 UTC
    int64_t end_date = 0;
    int64_t rank = 0; ///< 1 = first; 0 = no rank
    std::string reward_id;
    std::string playerName;

    template <class V>
    static void Describe(V& v)
    {
        v("id", &LeaderboardEnrollment::id);
        v("player_id", &LeaderboardEnrollment::player_id);
        v("lb_event_id", &LeaderboardEnrollment::lb_event_id);
        v("lb_bucket_id", &LeaderboardEnrollment::lb_bucket_id);
        v("rewarded", &LeaderboardEnrollment::rewarded);
        v("points", &LeaderboardEnrollment::points);
        v("start_date", &LeaderboardEnrollment::start_date);
        v("end_date", &LeaderboardEnrollment::end_date);
        v("rank", &LeaderboardEnrollment::rank);
        v("reward_id", &LeaderboardEnrollment::reward_id);
        v("playerName", &LeaderboardEnrollment::playerName);
    }
};

} // namespace zb
