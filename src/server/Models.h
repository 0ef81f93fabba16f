#pragma once
/// The records the game server keeps and sends. Field names are the wire names the game reads, so a
/// record reads the same in the code, in the database and on the wire.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zb::server {

/// One runner level's row: prices, earnings and the race and battle stats.
struct Stats {
    int level = 0;
    int64_t sc_per_sec = 0;
    int64_t gem_price = 0;
    int64_t sc_price = 0;
    int64_t exp = 0;
    int attack = 0, steal = 0, speed = 0, hp = 0;
    double loop_time = 0;
    int64_t sc_per_loop = 0;
    int64_t unlock_fb_bonus = 0;
    int attribute = 0;
    int top_speed = 0, acceleration = 0, handling = 0; // sent inside the row's "json" text
    int store_free_runner_level = 0, ufo_free_runner_level = 0, free_drop_runner_level = 0, free_gift_runner_level = 0;
};

struct Player {
    std::string id;
    std::string name;
    int64_t sc_bank = 0;
    int64_t sc_unclaimed = 0;
    int64_t gems = 0;
    int64_t tickets = 0;
    int64_t lifetime_revenue = 0;
    int64_t lifetime_revenue_rank = 0;
    int max_unlocked_plane = 1;
    std::string fb_id;
    int64_t last_free_nomlet_ad_watch = 0;
    int64_t last_claim_coin_time = 0;
    int64_t speed_boost_start_time = 0, speed_boost_end_time = 0;
    int64_t ufo_boost_start_time = 0, ufo_boost_end_time = 0;
    std::string ufo_boost_reason;
    bool speed_boost_free_try = false;
    int64_t last_facebook_post_time = 0;

    // Kept by the server only, never sent.
    std::string userId;         ///< the device id that is the player's only credential; empty for rivals
    int64_t createdAt = 0;      ///< ms
    int64_t lastSeenAt = 0;     ///< ms of the player's last request
    bool welcomed = false;      ///< the first login has been answered
    bool referred = false;      ///< came through an invite link
    std::string referrer;       ///< device id of the inviter
    std::string lastFight;      ///< the last battle report and its answer (JSON), for a repeat of it
    int64_t lastFreeDropAt = 0; ///< ms of the table's last free drop granted

    bool operator==(const Player&) const = default;
};

struct Runner {
    std::string owner_id;
    std::string runner_id;
    int level = 1;
    bool is_running = false;
    int slot = 0;
    double running_seconds = 0; ///< boosted seconds run since it started; places it on its lap
    int64_t started_running_at = 0;
    int64_t last_updated_at = 0; ///< its earnings are settled up to this time (ms)

    bool operator==(const Runner&) const = default;
};

struct Quest {
    std::string id, goal_key;
    int64_t goal_quantity = 0;
    std::string reward_key;
    int64_t reward_quantity = 0;
    int64_t sort_order = 0;
    std::string description;
    std::map<std::string, std::string> localizations; ///< language name to text
};

struct Message {
    int64_t id = 0;
    std::string to_id, from_id;
    bool already_read = false;
    std::string from_name, subject, content, action;
    int64_t time = 0;   ///< ms; goes into "json"
    int64_t result = 0; ///< signed coins of a battle report; goes into "json"
};

struct Enrollment {
    std::string id, player_id;
    int64_t lb_event_id = 0;
    std::string lb_bucket_id;
    bool rewarded = false;
    int64_t points = 0;
    int64_t start_date = 0, end_date = 0;
    int64_t rank = 0;
    std::string reward_id;
    std::string playerName;
};

struct Band {
    int64_t id = 0;
    std::string lb_reward_id;
    int64_t start_rank = 0, end_rank = 0;
    int64_t gems = 0, tickets = 0, coins = 0;
};

struct Offer {
    std::string product_id, item;
    int64_t count = 0, cents = 0, bonus = 0;
    std::string name, description;
    int slot = 0;
};

struct Promo {
    std::string id;
    int64_t gems = 0, tickets = 0, coins = 0;
    int nomlet_level = 0, nomlet_count = 0;
    int64_t max_claim_count = 0;
    int64_t start_time = 0, end_time = 0;
    std::string description;
};

struct NewsItem {
    std::string news_id, title, image_url, description;
    std::map<std::string, std::pair<std::string, std::string>> localizations; ///< language: title, text
};

struct DailyReward {
    std::string id, item;
    int64_t count = 0;
};

struct Experiment {
    std::string id, player_id, experiment, cohort;
    double random = 0, allocation = 1;
    int valid = 1;
};

/// A computer rival: a stored player with a fixed line-up.
struct Rival {
    std::string id, name, fb_id;
    std::vector<int> runnerLevels;
    int64_t bank = 0;
    bool tutorial = false;
};

/// Key of an inventory record: category and item id.
using ItemKey = std::pair<std::string, std::string>;

namespace Category {
inline constexpr const char* Purchases = "nomlet_purchase_record";
inline constexpr const char* QuestCounters = "quest_counters";
inline constexpr const char* QuestClaimed = "quest_claimed";
inline constexpr const char* Tutorial = "tutorial";
inline constexpr const char* Server = "server"; ///< the server's own records, never sent
} // namespace Category

/// Everything one player owns. Rules change it in memory; the store writes back what changed.
struct PlayerState {
    Player player;
    std::map<std::string, Runner> runners; ///< by runner_id
    std::map<ItemKey, int64_t> items;

    int64_t Item(const std::string& category, const std::string& id) const;
    void AddItem(const std::string& category, const std::string& id, int64_t amount);
};

} // namespace zb::server
