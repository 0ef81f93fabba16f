#pragma once
/// PlayerModel: the player's wallet and progress as the game server sends it. A reply that carries
/// a player replaces the cached record as a whole; screens keep the shared record they read.
/// Money and counters are signed 64-bit; times are milliseconds since 1970-01-01 UTC.
#include <cstdint>
#include <string>

#include "framework/reflection/Record.h"

namespace zb {

struct PlayerModel {
    static constexpr const char* kTypeName = "PlayerModel";
    /// Home slots on the table, and so the most runners a player owns.
    static constexpr int MAX_SLOTS = 12;
    /// The epoch of every stored time, in milliseconds: 1970-01-01 00:00:00 UTC.
    static constexpr int64_t epoch = 0;

    std::string id;
    std::string name;
    int64_t sc_bank = 0;      ///< banked coins, the balance prices are checked against
    int64_t sc_unclaimed = 0; ///< the pot as the server counts it
    int64_t gems = 0;
    int64_t tickets = 0;
    std::string json; ///< free-form server data
    int32_t lvl = 0;
    int64_t exp = 0;
    bool lvl_rewarded = false;
    int64_t lifetime_revenue = 0;
    int64_t lifetime_revenue_rank = 0;
    int32_t max_unlocked_plane = 0; ///< the highest runner level reached
    std::string fb_id;
    int64_t last_free_nomlet_ad_watch = 0;
    int64_t last_claim_coin_time = 0;
    int64_t speed_boost_end_time = 0;
    int64_t speed_boost_start_time = 0;
    int64_t ufo_boost_end_time = 0;
    int64_t ufo_boost_start_time = 0;
    std::string ufo_boost_reason;
    bool speed_boost_free_try = false;
    int64_t last_facebook_post_time = 0; ///< 0: never posted

    /// True when the player never posted, or more than the configured hours have passed since.
    bool CanPostOnFacebook() const;
    /// Now is before the end of the speed boost window.
    bool InSpeedBoostInEffect() const;
    /// Now is before the end of the UFO coin multiplier window.
    bool IsUFOBonusInEffect() const;

    template <class V>
    static void Describe(V& v)
    {
        v("id", &PlayerModel::id);
        v("name", &PlayerModel::name);
        v("sc_bank", &PlayerModel::sc_bank);
        v("sc_unclaimed", &PlayerModel::sc_unclaimed);
        v("gems", &PlayerModel::gems);
        v("tickets", &PlayerModel::tickets);
        v("json", &PlayerModel::json);
        v("lvl", &PlayerModel::lvl);
        v("exp", &PlayerModel::exp);
        v("lvl_rewarded", &PlayerModel::lvl_rewarded);
        v("lifetime_revenue", &PlayerModel::lifetime_revenue);
        v("lifetime_revenue_rank", &PlayerModel::lifetime_revenue_rank);
        v("max_unlocked_plane", &PlayerModel::max_unlocked_plane);
        v("fb_id", &PlayerModel::fb_id);
        v("last_free_nomlet_ad_watch", &PlayerModel::last_free_nomlet_ad_watch);
        v("last_claim_coin_time", &PlayerModel::last_claim_coin_time);
        v("speed_boost_end_time", &PlayerModel::speed_boost_end_time);
        v("speed_boost_start_time", &PlayerModel::speed_boost_start_time);
        v("ufo_boost_end_time", &PlayerModel::ufo_boost_end_time);
        v("ufo_boost_start_time", &PlayerModel::ufo_boost_start_time);
        v("ufo_boost_reason", &PlayerModel::ufo_boost_reason);
        v("speed_boost_free_try", &PlayerModel::speed_boost_free_try);
        v("last_facebook_post_time", &PlayerModel::last_facebook_post_time);
    }
};

} // namespace zb
